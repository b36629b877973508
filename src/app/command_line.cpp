/*
 * Turns the argument list into an Options value in one pass from left to right, then checks the
 * rules that span several flags, so those do not depend on the order of the arguments. Mistakes
 * are thrown as UsageError, and --help does not cut the pass short: a bad flag beside it still
 * throws. When a flag with a value is repeated, the last one wins. The scene, script and flow
 * names are stored as given, without looking for the files.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>

namespace tr {

namespace {

long long WholeNumber(const std::string& flag, const std::string& v) {
  long long n = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  // The parse must end at the last character: "12x" stops at the x and is refused, as are an empty
  // value and a number too large for long long.
  if (ec != std::errc() || p != v.data() + v.size() || n < 0)
    throw UsageError(flag + " wants a whole number of 0 or more, not '" + v + "'");
  return n;
}

double PositiveSeconds(const std::string& flag, const std::string& v) {
  double d = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
  // from_chars also reads "inf" and "nan", and a NaN would slip past d <= 0, hence the isfinite
  // test.
  if (ec != std::errc() || p != v.data() + v.size() || !std::isfinite(d) || d <= 0)
    throw UsageError(flag + " wants a number of seconds above 0, not '" + v + "'");
  return d;
}

}  // namespace

const char* UsageText() {
  return "usage: trailrider [--flow phone|cabinet|LIST.json] [--scene INDEX|FILE] [--data-dir DIR]\n"
         "                  [--headless] [--frames N | --seconds S] [--frame-dt S]\n"
         "                  [--script FILE] [--autopilot] [--benchmark] [--validate]\n"
         "                  [--windowed | --fullscreen] [--size WxH]\n"
         "       trailrider --flow cabinet [--data-dir DIR] --bookkeeping\n";
}

Options ParseCommandLine(const std::vector<std::string>& args) {
  Options o;
  bool windowed = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string& {
      // Only a leading "--" marks the next argument as a flag, so "-5" is taken as a value and
      // left to the number checks. Advancing i keeps the loop from reading the value as an option.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) throw UsageError(a + " needs a value");
      return args[++i];
    };
    if (a == "--flow") {
      o.flow = value();
    } else if (a == "--scene") {
      o.scene = value();
    } else if (a == "--data-dir") {
      o.dataDir = value();
      // An empty argument gets through value(), so it has to be caught here.
      if (o.dataDir->empty()) throw UsageError("--data-dir wants a folder");
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      o.frames = WholeNumber(a, value());
    } else if (a == "--seconds") {
      o.seconds = PositiveSeconds(a, value());
    } else if (a == "--frame-dt") {
      o.frameDt = PositiveSeconds(a, value());
      if (o.frameDt > 1.0) throw UsageError("--frame-dt wants at most 1 second");
      o.frameDtGiven = true;
    } else if (a == "--script") {
      o.script = value();
    } else if (a == "--autopilot") {
      o.autopilot = true;
    } else if (a == "--benchmark") {
      o.benchmark = true;
    } else if (a == "--validate") {
      o.validate = true;
    } else if (a == "--bookkeeping") {
      o.bookkeeping = true;
    } else if (a == "--windowed") {
      windowed = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--size") {
      const std::string& v = value();
      auto x = v.find('x');
      int w = 0, h = 0;
      bool ok = x != std::string::npos;
      if (ok) {
        auto r1 = std::from_chars(v.data(), v.data() + x, w);
        auto r2 = std::from_chars(v.data() + x + 1, v.data() + v.size(), h);
        // "1280x720" splits at index 4 into 1280 and 720. Both parses must use up their side, so
        // "1280x720x2" fails at the second x.
        ok = r1.ec == std::errc() && r1.ptr == v.data() + x && r2.ec == std::errc() && r2.ptr == v.data() + v.size() &&
             w >= 320 && h >= 240 && w <= 16384 && h <= 16384;
      }
      if (!ok) throw UsageError("--size wants WIDTHxHEIGHT of at least 320x240, not '" + v + "'");
      o.width = w;
      o.height = h;
      o.sizeGiven = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else {
      throw UsageError("unknown option '" + a + "'");
    }
  }
  // These test whether a value was given, not its size: --frames 0 still conflicts with --seconds.
  if (o.frames && o.seconds) throw UsageError("give --frames or --seconds, not both");
  if (windowed && o.fullscreen) throw UsageError("give --windowed or --fullscreen, not both");
  o.windowedGiven = windowed;
  if (o.validate && (o.script || o.autopilot || o.benchmark))
    throw UsageError("--validate only checks the scenes; it takes no --script, --autopilot or --benchmark");
  // The flow defaults to "phone", so --bookkeeping without --flow cabinet is refused.
  if (o.bookkeeping && (o.flow != "cabinet" || o.validate || o.script || o.autopilot || o.benchmark || o.headless ||
                        o.scene || o.frames || o.seconds))
    throw UsageError("--bookkeeping prints the cabinet's bookkeeping: it takes --flow cabinet and --data-dir only");
  return o;
}

}  // namespace tr
