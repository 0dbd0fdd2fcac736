/*
 * Reads table files in 1 MiB pieces and points a CsvTable at a text in memory. The stage's begun
 * and unopenable carry over from one mapping to the next, so the old text is loaded and the header
 * line written only once.
 */
#include "export/table_preview.h"

#include <cstdint>

#include "platform/table_file_system.h"

namespace langexport {

Status readTableText(const TableFileSystem& fs, const std::string& path, std::uint64_t sizeHint, std::string& out) {
  ReadHandle file;
  Status status = fs.openForReading(fs.context, path, file);
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  if (status.ok()) out.reserve(static_cast<std::size_t>(sizeHint) + kPiece);
  while (status.ok()) {
    const std::size_t at = out.size();
    // A 1.5 MiB file fills one piece, then half of the next, and that short read ends the loop.
    // sizeHint only reserves, so a file that has grown is still read whole.
    out.resize(at + kPiece);
    std::size_t got = 0;
    status = fs.readAt(fs.context, file, at, out.data() + at, kPiece, got);
    out.resize(at + got);
    if (got < kPiece) break;
  }
  fs.closeReading(fs.context, file);
  return status;
}

Status openPreview(StagedTable& stage, CsvTable& table, PreviewedText& text) {
  table.pending.used = 0;
  if (!stage.unopenable.ok()) return stage.unopenable;
  if (Status probed = probeReplaceable(stage); !probed.ok()) return probed;
  if (!stage.begun) {
    // Where the export would read the old table back, or make the table's new file.
    const TableFileSystem& fs = *stage.files;
    Status opened = stage.old.regular ? readTableText(fs, stage.path, stage.old.size, text.oldText)
                                      : fs.probeFolderWritable(fs.context, stage.folder, stage.path);
    if (!opened.ok()) {
      // Later mappings to this table get the same failure back without another try.
      stage.unopenable = opened;
      return opened;
    }
  }
  table.stage = &stage;
  table.gathered = &text.newText;
  if (!stage.begun) {
    stage.begun = true;
    appendLine(table, kTableHeader);
  }
  return Status::success();
}

}  // namespace langexport
