#pragma once
// A file written through one large buffer: the generator emits hundreds of MB in
// small pieces, so pieces are gathered and handed to the system in big writes.
#include <cstdio>
#include <string>
#include <string_view>

namespace genproject {

class OutFile {
 public:
  explicit OutFile(const std::string& path);
  ~OutFile();
  OutFile(const OutFile&) = delete;
  OutFile& operator=(const OutFile&) = delete;

  OutFile& operator<<(std::string_view s) {
    buf_.append(s);
    if (buf_.size() >= kFlushAt) flush();
    return *this;
  }
  OutFile& operator<<(char c) {
    buf_.push_back(c);
    return *this;
  }
  OutFile& operator<<(long long v);
  // Element text or attribute value, escaped as the workbook XML builder escapes it.
  void escaped(std::string_view s);
  // Excel writes its XML with CRLF line ends.
  void endl() { buf_.append("\r\n"); }
  // The pending bytes, for the workbook XML builder to append to; settle() after appending.
  std::string& pending() { return buf_; }
  void settle() {
    if (buf_.size() >= kFlushAt) flush();
  }
  std::size_t written() const { return total_ + buf_.size(); }

 private:
  static constexpr std::size_t kFlushAt = 4u << 20;
  void flush();
  std::FILE* f_ = nullptr;
  std::string path_;
  std::string buf_;
  std::size_t total_ = 0;
};

}  // namespace genproject
