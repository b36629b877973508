#pragma once
// A linked GLSL program built from two source strings. Compile and link problems are
// kept as one message instead of thrown: the window then shows the sky colour only.

#include <epoxy/gl.h>

#include <string>

namespace tr {

class GlProgram {
 public:
  GlProgram(const char* vertexSource, const char* fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  bool ok() const { return id_ != 0; }
  // Empty when the program built.
  const std::string& error() const { return error_; }
  GLuint id() const { return id_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
  std::string error_;
};

}  // namespace tr
