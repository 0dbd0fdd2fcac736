/*
 * Gathers output in memory and writes it to the file in large blocks, with the last block going
 * out in the destructor. A file that cannot be created throws, while a failed write ends the
 * process.
 */
#include "out_file.h"

#include <cstdlib>
#include <stdexcept>

#include "testkit/workbook_xml.h"

namespace genproject {

OutFile::OutFile(const std::string& path) : path_(path) {
  f_ = std::fopen(path.c_str(), "wb");
  if (!f_) throw std::runtime_error("cannot create " + path);
  // The room beyond the flush threshold lets the piece that crosses it fit, usually without a
  // reallocation.
  buf_.reserve(kFlushAt + (64u << 10));
}

OutFile::~OutFile() {
  flush();
  if (f_ && std::fclose(f_) != 0) std::fprintf(stderr, "close failed: %s\n", path_.c_str());
}

OutFile& OutFile::operator<<(long long v) {
  char tmp[24];
  int n = std::snprintf(tmp, sizeof tmp, "%lld", v);
  buf_.append(tmp, static_cast<std::size_t>(n));
  return *this;
}

void OutFile::escaped(std::string_view s) {
  langexport::testkit::appendEscaped(buf_, s);
  settle();
}

void OutFile::flush() {
  if (buf_.empty() || !f_) return;
  if (std::fwrite(buf_.data(), 1, buf_.size(), f_) != buf_.size()) {
    std::fprintf(stderr, "write failed: %s\n", path_.c_str());
    std::exit(1);
  }
  // Bytes move from the buffer to total_ here, so written() gives the same answer before and after
  // a flush.
  total_ += buf_.size();
  buf_.clear();
}

}  // namespace genproject
