// Bad input of every kind, in one table: each case gets one line on stderr naming the
// file, the place and the reason, exit status 2 (a run that played but could not store
// its progress ends with 1), and the settings database it found comes out byte for byte.

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <iostream>
#include <sstream>

#include "game_process.h"
#include "run_game.h"
#include "stored_state.h"

namespace tr::test {
namespace {

namespace fs = std::filesystem;

// Chooses which of the three run functions plays the case. It also decides where the data folder
// lies and who stores the first progress, so a new value needs a branch at each of those places in
// the test.
enum class Runs {
  Directly,
  InPrivateMount,     // in a mount namespace of its own, on a small tmpfs (read-only or full disks)
  BesideAnotherCopy,  // while another copy of the game plays on the same data folder
};

// Holds the temporary folder by reference, so the TempFolder must outlive it; the test declares
// both side by side for each case.
struct Workspace {
  const TempFolder& temp;
  fs::path data;  // the data folder; it holds stored progress unless the case says fresh
};

// What a case's prepare step hands to the run: the arguments and the expected start of the error
// line. The order of the arguments matters, because the test reads the scene list from args[2] and
// the data folder from args[4] in some cases.
struct Prepared {
  std::vector<std::string> args;
  std::string place;          // the error line starts with this
  std::string mountSetup{};   // shell, run in the private mount after the progress is stored
};

// One row of the table. The prepare step is a function because the paths in the arguments and in
// the expected error exist only once the case has its own temporary folder, while the table itself
// is built once for all cases.
struct BadInputCase {
  std::string name;
  std::function<Prepared(const Workspace&)> prepare;
  std::string reason;  // part of the error line
  // Selects the checks too: 2 wants the error on the first line, 0 wants a settings database in
  // the new folder, and other values accept the error on any line.
  int status = 2;
  Runs runs = Runs::Directly;
  // Also turns on the comparison of the database before and after the run, except beside another
  // copy, where the first copy changes it on purpose.
  bool progress = true;  // a database with progress is there first
  bool validateToo = false;
};

// Two keys, so that the run beside another copy can overwrite Coins with 777 and still show that
// kalorie was kept.
const std::string kSeed = "0 pref int Coins 1234\n0 pref float kalorie 2.5\n";

std::string Foundation() { return FixturePath("foundation/list.json").string(); }

// Puts the shared arguments first and the case's own after them, which keeps the data folder at
// index 4.
std::vector<std::string> Headless(const Workspace& ws, std::vector<std::string> more) {
  std::vector<std::string> args{"--headless", "--flow", Foundation(), "--data-dir", ws.data.string()};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Usage mistakes name the program; the usage text may follow the line.
BadInputCase Usage(std::string name, std::vector<std::string> args, std::string reason) {
  return {"command line: " + name,
          [args](const Workspace& ws) {
            // The data folder goes last, so in the "missing value" case --frames is followed by
            // another flag and not by the end of the command line. The arguments are captured by
            // copy because the lambda outlives this call.
            std::vector<std::string> all = args;
            all.insert(all.end(), {"--data-dir", ws.data.string()});
            return Prepared{all, "trailrider: "};
          },
          std::move(reason)};
}

// The line is counted from 1 in the script text, with comments and blank lines included: the
// unterminated quote stands after "# fine" and an empty line, so it is expected at 3.
BadInputCase Script(std::string name, std::string text, std::string line, std::string reason) {
  return {"script: " + name,
          [text, line](const Workspace& ws) {
            const auto script = ws.temp.Write("s.scenario", text);
            return Prepared{Headless(ws, {"--script", script.string()}), script.string() + ":" + line + ": "};
          },
          std::move(reason)};
}

BadInputCase Scene(std::string name, std::string text, std::string place, std::string reason) {
  BadInputCase c{"scene: " + name,
                 [text, place](const Workspace& ws) {
                   const auto scene = ws.temp.Write("bad.json", text);
                   const auto list = ws.temp.Write("list.json", "{\"scenes\": [\"bad.json\"]}");
                   return Prepared{{"--headless", "--flow", list.string(), "--data-dir", ws.data.string(), "--frames",
                                    "1"},
                                   scene.string() + ":" + place + ": "};
                 },
                 std::move(reason)};
  // Scene mistakes must also be found without playing, so the test repeats the run with --validate
  // on the same list, taken from args[2].
  c.validateToo = true;
  return c;
}

// Built on the first call and kept for the rest of the process. The prepare functions do not run
// here, so building the table writes no files.
const std::vector<BadInputCase>& Cases() {
  static const std::vector<BadInputCase> cases = [] {
    std::vector<BadInputCase> t = {
        // The command line.
        Usage("unknown flag", {"--turbo"}, "unknown option '--turbo'"),
        Usage("missing value", {"--frames"}, "--frames needs a value"),
        Usage("flag for a value", {"--script", "--headless"}, "--script needs a value"),
        Usage("bad number", {"--frames", "ten"}, "--frames wants a whole number of 0 or more, not 'ten'"),
        Usage("negative number", {"--frames", "-3"}, "--frames wants a whole number of 0 or more"),
        Usage("zero seconds", {"--seconds", "0"}, "--seconds wants a number of seconds above 0"),
        Usage("frames and seconds", {"--frames", "3", "--seconds", "1"}, "give --frames or --seconds, not both"),
        Usage("long frame", {"--frame-dt", "5"}, "--frame-dt wants at most 1 second"),
        Usage("bad --size", {"--size", "12by4"}, "--size wants WIDTHxHEIGHT of at least 320x240, not '12by4'"),
        Usage("small --size", {"--size", "100x100"}, "at least 320x240, not '100x100'"),
        Usage("windowed and fullscreen", {"--windowed", "--fullscreen"}, "give --windowed or --fullscreen, not both"),
        Usage("validate with a ride", {"--validate", "--autopilot"}, "--validate only checks the scenes"),
        Usage("unknown --flow", {"--headless", "--flow", "tablet"},
              "--flow tablet: not phone or cabinet, and no scene list file of that name"),
        Usage("scene index out of range", {"--headless", "--scene", "9"}, "--scene 9: the scene list"),
        Usage("huge scene index", {"--headless", "--scene", "99999999999999999999"}, "has 6 scenes"),
        {"command line: missing script file",
         [](const Workspace& ws) {
           // Only names a path; nothing is written there.
           const auto script = ws.temp / "nowhere.scenario";
           return Prepared{Headless(ws, {"--script", script.string()}), script.string() + ": "};
         },
         "cannot read the script (no such file)"},
        {"command line: missing scene file",
         [](const Workspace& ws) {
           const auto scene = ws.temp / "nowhere.json";
           return Prepared{Headless(ws, {"--scene", scene.string()}), scene.string() + ":1:1: "};
         },
         "cannot read the file (No such file or directory)"},

        // Scenario scripts.
        Script("unknown command", "0 dump prefs\n5 jump high\n", "2", "unknown command 'jump'"),
        Script("bad frame number", "x dump prefs\n", "1", "frame number"),
        Script("unterminated quote", "# fine\n\n3 keydown \"joystick button 0\n", "3", "unclosed double quote"),
        Script("missing argument", "0 axis Horizontal\n", "1", "'axis' wants: axis NAME VALUE"),
        Script("bad value", "0 pref int Coins lots\n", "1", "whole number"),
        Script("unknown dump", "0 dump everything\n", "1", "unknown dump 'everything'"),
        Script("bad flag value", "0 activate Panel yes\n", "1", "0 or 1"),
        Script("missing object", "0 press NoSuchButton\n", "1", "no object 'NoSuchButton'"),
        Script("missing operation", "0 call Holder GlobalControl Fly\n", "1", "has no operation 'Fly'"),
        Script("unknown field", "0 set Holder/GlobalControl nothing 1\n", "1", "unknown field 'nothing'"),
        Script("scene out of range", "0 load 9\n", "1", "scene index 9"),
        // Stored changes of the frame that failed are dropped with it.
        Script("failure after a write", "0 pref int Coins 5\n0 press NoSuchButton\n", "2", "no object"),

        // Scene files.
        Scene("bad JSON", "{\n  \"objects\": [\n    { \"name\": \"A\" },,\n  ]\n}\n", "3:21", "expected a value"),
        Scene("unknown component", "{\"objects\": [\n {\"name\": \"A\", \"components\": [{\"type\": \"Rocket\"}]}]}",
              "2:40", "unknown component 'Rocket'"),
        Scene("unknown field",
              "{\"objects\": [{\"name\": \"A\", \"components\": [\n"
              "{\"type\": \"UiText\", \"fields\": {\"txt\": \"x\"}}]}]}",
              "2:31", "unknown field 'txt' of UiText"),
        Scene("wrong type",
              "{\"objects\": [{\"name\": \"A\", \"components\": [\n{\"type\": \"UiText\", \"fields\": {\"text\": 5}}]}]}",
              "2:39", "wants a string"),
        Scene("missing reference",
              "{\"objects\": [{\"name\": \"A\", \"components\": [\n"
              "{\"type\": \"PanelSwitch\", \"fields\": {\"target\": \"@B\"}}]}]}",
              "2:46", "missing object 'B'"),
        Scene("missing operation",
              "{\"objects\": [{\"name\": \"A\", \"components\": [\n"
              "{\"type\": \"UiButton\", \"fields\": {\"onPress\": [\"A/UiButton.Launch\"]}}]}]}",
              "2:45", "no operation Launch"),
        Scene("missing parent", "{\"objects\": [{\"name\": \"A\", \"parent\": \"Z\"}]}", "1:38", "parent 'Z'"),
        {"scene list naming a missing file",
         [](const Workspace& ws) {
           // The name stands on the second line after two spaces, so its opening quote is at 2:3.
           const auto list = ws.temp.Write("list.json", "{\"scenes\": [\n  \"gone.json\"\n]}");
           return Prepared{{"--headless", "--flow", list.string(), "--data-dir", ws.data.string()},
                           list.string() + ":2:3: "};
         },
         "does not exist"},

        // The data folder and the settings database.
        {"data: damaged settings database",
         [](const Workspace& ws) {
           // Prepare runs after the progress was stored, so this replaces a real database. The
           // bytes that must survive are then these words, because RunDirectly reads the file only
           // after this.
           ws.temp.Write("data/prefs.sqlite", "this is not a settings database, just some words\n");
           return Prepared{Headless(ws, {"--frames", "2"}), (ws.data / "prefs.sqlite").string() + ": "};
         },
         "not a Trail Rider settings database"},
        {"data: data folder is a file",
         [](const Workspace& ws) {
           const auto file = ws.temp.Write("taken", "a file");
           return Prepared{{"--headless", "--flow", Foundation(), "--data-dir", file.string()}, file.string() + ": "};
         },
         "the data folder is a file, not a folder", 2, Runs::Directly, false},
        {"data: data folder that cannot be made",
         [](const Workspace& ws) {
           // The parent of the requested folder is a regular file, so creating a folder below it
           // fails whatever the user's rights are.
           const auto inside = ws.temp.Write("taken", "a file") / "data";
           return Prepared{{"--headless", "--flow", Foundation(), "--data-dir", inside.string()},
                           inside.string() + ": "};
         },
         "cannot create the data folder (Not a directory)", 2, Runs::Directly, false},
        {"data: missing data folder is made",
         [](const Workspace& ws) {
           // None of the three levels exists yet. With status 0 the place and reason are not
           // looked at; the test checks the database in the new folder instead.
           const auto fresh = ws.temp / "new/deeper/trailrider";
           return Prepared{{"--headless", "--flow", Foundation(), "--data-dir", fresh.string(), "--frames", "1"}, ""};
         },
         "", 0, Runs::Directly, false},
        {"data: database held by another running copy",
         [](const Workspace& ws) {
           // Nothing special to prepare: the copy that holds the database is started by
           // RunBesideAnotherCopy before these arguments are used.
           return Prepared{Headless(ws, {"--frames", "2"}), (ws.data / "prefs.sqlite").string() + ": "};
         },
         "in use by another running copy of Trail Rider (process ", 2, Runs::BesideAnotherCopy},
        {"data: read-only data folder",
         [](const Workspace& ws) {
           // The remount comes after the progress is stored, since the seeding run needs a
           // writable disk.
           return Prepared{Headless(ws, {"--frames", "2"}), ws.data.string() + ": ", "mount -o remount,ro \"$M\""};
         },
         "the data folder is not writable (Read-only file system)", 2, Runs::InPrivateMount},
        {"data: full disk, first start",
         [](const Workspace& ws) {
           // No seeding run has made the data folder here, so the shell makes it before the disk
           // fills up. dd has no count and stops when no space is left.
           return Prepared{Headless(ws, {"--frames", "2"}), (ws.data / "prefs.sqlite").string() + ": ",
                           "mkdir -p \"$DATA\"; dd if=/dev/zero of=\"$M/fill\" bs=1k 2>/dev/null; true"};
         },
         "cannot create the settings database (database or disk is full)", 2, Runs::InPrivateMount, false},
        {"data: full disk, stored progress",
         [](const Workspace& ws) {
           return Prepared{Headless(ws, {"--frames", "2"}), (ws.data / "prefs.sqlite").string() + ": ",
                           "dd if=/dev/zero of=\"$M/fill\" bs=1k 2>/dev/null; true"};
         },
         "the disk is full", 2, Runs::InPrivateMount},
        // Room to open the database, none for the log to grow: the frame's change is refused.
        {"data: disk full during the run",
         [](const Workspace& ws) {
           // Leaves 36 KiB: if df reports 60 free, dd writes 60 - 36 = 24. The figure is a
           // balance, as with less room the database may fail to open, and with more the change
           // may be stored and the expected error never comes.
           const auto script = ws.temp.Write("s.scenario", "0 pref int Coins 99\n");
           return Prepared{Headless(ws, {"--frames", "3", "--script", script.string()}),
                           (ws.data / "prefs.sqlite").string() + ": ",
                           "free=$(df -k \"$M\" | awk 'NR==2{print $4}'); "
                           "dd if=/dev/zero of=\"$M/fill\" bs=1k count=$((free - 36)) 2>/dev/null; true"};
         },
         "cannot store \"Coins\" (database or disk is full)", 1, Runs::InPrivateMount},
    };
    return t;
  }();
  return cases;
}

// The newline at the end of the text does not add an empty line, so "a\n" counts as one line and
// empty text as none. The check for a single error line relies on this.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// `unshare` with a mount namespace of our own (and a user namespace when not root),
// or "" when this machine does not allow one.
std::string PrivateMountCommand() {
  // Tried once per process, because the answer holds for the machine and not for a case.
  static const std::string command = [] {
    // Without root, -r maps the user to root inside a new user namespace, which is what permits
    // the mount.
    const std::string unshare = geteuid() == 0 ? "unshare -m" : "unshare -rm";
    TempFolder probe;
    // Mounts a tmpfs for real, because a machine may allow the namespace and still refuse the
    // mount. The path is quoted twice, once for the inner sh and once for the shell that
    // std::system starts. The mount disappears with its namespace when the command ends.
    const std::string test = unshare + " sh -c " +
                             ShellQuote("mount -t tmpfs -o size=64k tmpfs " + ShellQuote(probe.path().string())) +
                             " >/dev/null 2>&1";
    return std::system(test.c_str()) == 0 ? unshare : std::string();
  }();
  return command;
}

// What each way of running hands back to the common checks. Problems are failures of the set-up or
// of the first copy, kept apart from the exit status and output of the run under test.
struct Outcome {
  GameRun run;
  std::string before, after;  // prefs.sqlite before and after the run ("" when absent)
  std::vector<std::string> problems;
};

// The database is read right before and right after the run, so whatever prepare did to it belongs
// to the state that must be kept.
Outcome RunDirectly(const Prepared& p, const Workspace& ws) {
  Outcome o;
  o.before = ReadFile(ws.data / "prefs.sqlite");
  o.run = RunGame(p.args);
  o.after = ReadFile(ws.data / "prefs.sqlite");
  return o;
}

// Writes the whole case as one shell script and runs it in the namespace. The tmpfs is visible
// only there and is gone when the script ends, so seeding, the run and the copies of the database
// all happen inside. The results go to files outside the mount, where this process can read them
// and where a full or read-only disk does not disturb them.
Outcome RunInPrivateMount(const BadInputCase& c, const Prepared& p, const Workspace& ws) {
  const auto& t = ws.temp;
  std::string sh = "M=" + ShellQuote((t / "mnt").string()) + "; DATA=" + ShellQuote(ws.data.string()) + "\n";
  // The exit codes tell which step of the set-up failed. std::system returns a wait status, so on
  // Linux 90 is reported as 90 * 256 = 23040, and 91 from the seeding run as 23296.
  sh += "mkdir -p \"$M\" && mount -t tmpfs -o size=128k tmpfs \"$M\" || exit 90\n";
  if (c.progress) {
    const auto seed = t.Write("seed.scenario", kSeed);
    sh += ShellQuote(TRAILRIDER_BIN) + " --headless --flow " + ShellQuote(Foundation()) + " --frames 1 --data-dir \"$DATA\"" +
          " --script " + ShellQuote(seed.string()) + " >/dev/null 2>&1 || exit 91\n";
    // Copied before the case's own set-up runs, while the disk is still as the seeding run left
    // it.
    sh += "cp \"$DATA/prefs.sqlite\" " + ShellQuote((t / "before").string()) + "\n";
  }
  // The set-up comes directly before the game, so the seeding run and the copy above still have a
  // writable disk with free space.
  sh += p.mountSetup + "\n" + ShellQuote(TRAILRIDER_BIN);
  for (const auto& a : p.args) sh += " " + ShellQuote(a);
  sh += " >" + ShellQuote((t / "out").string()) + " 2>" + ShellQuote((t / "err").string()) + " </dev/null\n";
  // Must directly follow the game's command, because the next command replaces $?. The game's
  // failure is the expected result, so it goes to a file and does not become the script's own
  // status.
  sh += "echo $? >" + ShellQuote((t / "status").string()) + "\n";
  // The closing true lets the script succeed when there is no database to copy; the file for the
  // later comparison is then left empty.
  sh += "cat \"$DATA/prefs.sqlite\" >" + ShellQuote((t / "after").string()) + " 2>/dev/null; true\n";
  const auto script = t.Write("case.sh", sh);

  Outcome o;
  const int rc = std::system((PrivateMountCommand() + " sh " + ShellQuote(script.string())).c_str());
  if (rc != 0) o.problems.push_back("the private mount set-up failed: " + std::to_string(rc));
  o.run.exitCode = std::atoi(ReadFile(t / "status").c_str());
  o.run.out = ReadFile(t / "out");
  o.run.err = ReadFile(t / "err");
  o.before = ReadFile(t / "before");
  o.after = ReadFile(t / "after");
  return o;
}

// The first copy plays on, blocked on a full output pipe, while the second tries.
Outcome RunBesideAnotherCopy(const Prepared& p, const Workspace& ws) {
  // Frame 1 stores 777 and frames 2 to 3999 each ask for a dump. That is far more output than a
  // pipe holds, so the first copy cannot finish while nobody reads.
  std::string script = "1 pref int Coins 777\n";
  for (int f = 2; f < 4000; ++f) script += std::to_string(f) + " dump prefs\n";
  const auto file = ws.temp.Write("first.scenario", script);
  GameProcess first(Headless(ws, {"--script", file.string()}), "", ws.temp / "first.err");
  Outcome o;
  // Waiting for the first line makes sure that the first copy is up and playing before the second
  // is started.
  if (!first.ReadLine()) o.problems.push_back("the first copy did not start");
  o.run = RunGame(p.args);
  // The rest of the output has to be drained before Wait, or the first copy would stay blocked on
  // the pipe and never end. The last line is kept for the failure message.
  std::string last;
  while (auto line = first.ReadLine()) last = *line;
  if (const int status = first.Wait(); status != 0)
    o.problems.push_back("the first copy ended with " + std::to_string(status) + ": " +
                         ReadFile(ws.temp / "first.err"));
  // Read only once the first copy has ended. Coins must hold the value it stored during the run
  // and kalorie must still be there from the seeding run. The before and after texts stay empty,
  // since a byte comparison would reject this rightful change.
  const StoredState kept = ReadStoredState(ws.data);
  if (kept.Int("Coins") != 777 || kept.entries.count("kalorie") == 0)
    o.problems.push_back("the first copy's progress was not kept; last dump " + last);
  return o;
}

// Takes each case through the same steps: make a folder, store progress, prepare, run, then
// compare status, error text and database. The order is fixed, because prepare may damage what was
// stored and the run functions must see the result.
TEST(BadInput, EveryCaseIsOneLineWithFilePlaceAndReason) {
  std::vector<std::string> skipped;
  for (const BadInputCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    TempFolder temp;
    // For a private mount the data folder lies below the mount point, so that it lands on the
    // small tmpfs.
    Workspace ws{temp, c.runs == Runs::InPrivateMount ? temp / "mnt" / "data" : temp / "data"};
    if (c.runs == Runs::InPrivateMount && PrivateMountCommand().empty()) {
      // A machine without such namespaces does not fail the test; the names are collected and
      // printed at the end.
      skipped.push_back(c.name);
      continue;
    }
    // Private mount cases are left out because a database stored here would be hidden once the
    // tmpfs is mounted over the folder; their script stores it instead.
    if (c.progress && c.runs != Runs::InPrivateMount) {
      const auto seed = temp.Write("seed.scenario", kSeed);
      // A failure here ends the whole test and not just this case.
      ASSERT_EQ(RunGame(Headless(ws, {"--frames", "1", "--script", seed.string()})).exitCode, 0);
    }
    const Prepared p = c.prepare(ws);
    Outcome o = c.runs == Runs::Directly         ? RunDirectly(p, ws)
                : c.runs == Runs::InPrivateMount ? RunInPrivateMount(c, p, ws)
                                                 : RunBesideAnotherCopy(p, ws);
    for (const auto& problem : o.problems) ADD_FAILURE() << problem;

    EXPECT_EQ(o.run.exitCode, c.status) << o.run.err;
    const auto lines = Lines(o.run.err);
    // Printed for passing cases too, so the log shows the message a user would see for each kind
    // of mistake.
    std::cout << c.name << " | " << (lines.empty() ? "" : lines[0]) << " | " << o.run.exitCode << "\n";
    if (c.status == 0) {
      EXPECT_TRUE(fs::is_regular_file(fs::path(p.args[4]) / "prefs.sqlite")) << "the folder is made and used";
    } else if (c.status == 2) {
      // One line; a usage mistake may add the usage text after it.
      ASSERT_FALSE(lines.empty());
      // rfind with position 0 can match only at the start, so this means "begins with"; the reason
      // may stand anywhere in the line.
      EXPECT_EQ(lines[0].rfind(p.place, 0), 0u) << lines[0];
      EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
      // A second line is accepted only as the start of the usage text, so an error that spreads
      // over two lines fails.
      if (lines.size() > 1) {
        EXPECT_EQ(lines[1].rfind("usage: trailrider", 0), 0u) << o.run.err;
      }
    } else {
      bool found = false;
      // Other output may surround the error of a run that played, so all lines are searched, but
      // place and reason have to be on the same one.
      for (const auto& line : lines) found = found || (line.rfind(p.place, 0) == 0 && line.find(c.reason) != line.npos);
      EXPECT_TRUE(found) << o.run.err;
    }
    if (c.progress && c.runs != Runs::BesideAnotherCopy) {
      // Without this, two absent databases would compare as equal and the check below would pass
      // with nothing kept.
      EXPECT_FALSE(o.before.empty()) << "stored progress to keep";
      EXPECT_TRUE(o.after == o.before) << "prefs.sqlite changed";
    }
    if (c.validateToo) {
      // The place is searched in the whole error text here, not just at its start.
      GameRun check = RunGame({"--validate", "--flow", p.args[2]});
      EXPECT_EQ(check.exitCode, 2);
      EXPECT_NE(check.err.find(p.place), std::string::npos) << check.err;
    }
  }
  if (!skipped.empty()) {
    std::cout << "skipped, no private mount namespace with tmpfs on this machine (unshare -m / unshare -rm):";
    for (const auto& s : skipped) std::cout << " [" << s << "]";
    std::cout << "\n";
  }
}

}  // namespace
}  // namespace tr::test
