#include "xlsx/decode_xlsx.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "xlsx/part_window.h"
#include "xlsx/part_xml.h"
#include "xlsx/parts_read.h"
#include "xlsx/relationships.h"
#include "xlsx/shared_strings.h"
#include "xlsx/styles.h"
#include "xlsx/workbook_part.h"
#include "xlsx/worksheet_part.h"
#include "text/escape.h"
#include "workbook/kept_content.h"
#include "zip/entry_stream.h"
#include "zip/inflate_ahead.h"
#include "zip/zip_archive.h"

namespace langexport {
namespace {

constexpr std::string_view kWorkbookPath = "xl/workbook.xml";

// How many chunks of a part read through a window may inflate ahead of its reader, and of a
// worksheet so read while the part before it is read: 8 MiB. The inflating and the reading go
// at uneven paces, so that with a few chunks each waits for the other at times: the large
// workbook in Excel's layout, decoded alone with its parts read through windows, took 84 ms
// with three chunks, 78 ms with 8, 16 or 32 (72 ms read whole).
constexpr std::size_t kAheadChunks = 8;

// Inflates the part named `name`, claimed in `parts` first; a missing part is a failure when
// `needed`, else `found` is false.
DecodeFailure inflateNamed(const ZipArchive& archive, std::string_view name, bool needed, PartsRead& parts,
                           ZipBytes& out, bool& found) {
  const ZipEntry* entry = findEntry(archive, name);
  found = entry != nullptr;
  if (!entry) return needed ? archiveFailure(name, "the part is missing from the archive") : DecodeFailure{};
  if (std::string refused = claimPart(parts, *entry); !refused.empty()) return archiveFailure(name, refused);
  const ZipFailure read = readEntry(archive, *entry, out);
  if (!read.ok()) return archiveFailure(name, read.reason);
  return {};
}

DecodeFailure noWorkbook() {
  DecodeFailure failure =
      archiveFailure("", "the zip archive holds no Excel workbook (no " + std::string(kWorkbookPath) + ")");
  failure.noWorkbook = true;
  return failure;
}

// The workbook part: where the package's own relationships point, else its usual place.
DecodeFailure findWorkbookPath(const ZipArchive& archive, PartsRead& parts, std::string& part) {
  ZipBytes bytes;
  bool found = false;
  const std::string rootRels = "_rels/.rels";
  if (DecodeFailure f = inflateNamed(archive, rootRels, false, parts, bytes, found); !f.ok()) return f;
  part.clear();
  if (found) {
    std::vector<Relationship> rels;
    if (DecodeFailure f = readRelationships(rootRels, bytes.view(), "", rels); !f.ok()) return f;
    for (const Relationship& rel : rels) {
      if (relationshipIs(rel, "officeDocument") && !rel.external && findEntry(archive, rel.target)) {
        part = rel.target;
        break;
      }
    }
  }
  if (part.empty() && findEntry(archive, kWorkbookPath)) part = kWorkbookPath;
  // A document of another kind (.docx) or from another suite (.ods) is no workbook.
  if (part.empty() || !part.ends_with(".xml")) return noWorkbook();
  return {};
}

// The relationships by id, the first of each id: a workbook of many worksheets finds each in
// constant time. Views into `rels`, which must outlive it.
using RelationshipIds = std::unordered_map<std::string_view, const Relationship*>;

RelationshipIds relationshipIds(const std::vector<Relationship>& rels) {
  RelationshipIds ids;
  ids.reserve(rels.size());
  for (const Relationship& rel : rels) ids.emplace(rel.id, &rel);
  return ids;
}

const Relationship* relationshipById(const RelationshipIds& ids, std::string_view id) {
  const auto found = ids.find(id);
  return found == ids.end() ? nullptr : found->second;
}

// A null result is no failure: the caller skips the part and goes on with empty styles or strings.
const Relationship* relationshipOfKind(const std::vector<Relationship>& rels, std::string_view kind) {
  for (const Relationship& rel : rels) {
    if (relationshipIs(rel, kind) && !rel.external) return &rel;
  }
  return nullptr;
}

// How reading a part through a window went: the reader's failure, whether it asks for the
// part to be read again whole, and how inflating it went.
struct WindowedRead {
  DecodeFailure failure;
  bool readAgain = false;
  ZipFailure inflated;
};

// Reads `stream`'s entry with `read` through a window of `windowBytes` while it inflates. After
// a reading that ended, the rest of the part inflates (and is dropped), so that a part that does
// not inflate whole fails as that, as it would have before any reading.
// The window's buffer is taken from `spare` and given back to it.
WindowedRead readThroughWindow(EntryStream& stream, std::size_t windowBytes, SpareWindowBuffer& spare,
                               const std::function<DecodeFailure(PartWindow&, bool&)>& read) {
  WindowedRead result;
  PartWindow window;
  openWindow(window, stream, windowBytes, &spare);
  result.failure = read(window, result.readAgain);
  if (!result.readAgain) drainWindow(window);
  result.inflated = stream.failure();
  keepWindowBuffer(window, spare);
  return result;
}

// Reads the worksheet part `entry` (named `part`, inflating in `stream`, which has given nothing
// yet) into `sheet` through a window; where the window may have misled the reading, the part
// again whole, from the cell fill and the sheet as they were. The same sheet and failure as
// reading it whole.
DecodeFailure readLargeWorksheet(const ZipArchive& archive, const ZipEntry& entry, std::string_view part,
                                 const DecodeOptions& options, EntryStream& stream, SpareWindowBuffer& spare,
                                 const WorksheetContext& context, bool kept, Workbook& out, CellChunkFill& cells,
                                 Sheet& sheet) {
  const CellChunkFill before = cells;
  WindowedRead windowed =
      readThroughWindow(stream, options.windowBytes, spare, [&](PartWindow& window, bool& readAgain) {
        return readWorksheetWindowed(context, part, window, kept, out, cells, sheet, readAgain);
      });
  ZipFailure inflated = windowed.inflated;
  if (windowed.readAgain && inflated.ok()) {
    cells = before;
    const std::string_view name = sheet.name;
    sheet = Sheet{};
    sheet.name = name;
    ZipBytes bytes;
    inflated = readEntry(archive, entry, bytes);
    if (inflated.ok()) return readWorksheet(context, part, bytes.view(), kept, out, cells, sheet);
  }
  if (inflated.ok()) return windowed.failure;
  DecodeFailure failure = archiveFailure(part, inflated.reason);
  failure.inSheet = true;
  failure.sheetName = std::string(sheet.name);
  return failure;
}

// Reads the shared strings part `entry` (named `part`) as readSharedStrings does, a large one
// through a window while it inflates (its texts then kept in the text store, not the part).
DecodeFailure readSharedStringsPart(const ZipArchive& archive, const ZipEntry& entry, std::string_view part,
                                    const DecodeOptions& options, SpareWindowBuffer& spare, Workbook& out,
                                    std::vector<std::string_view>& strings, std::vector<ForbiddenItem>& forbidden) {
  if (entry.size > options.windowFrom) {
    EntryStream stream(archive, entry, entry.size >= options.inflateAheadFrom, kAheadChunks);
    const WindowedRead windowed =
        readThroughWindow(stream, options.windowBytes, spare, [&](PartWindow& window, bool& readAgain) {
          return readSharedStringsWindowed(part, window, out, strings, options.replayRows, &forbidden, readAgain);
        });
    if (!windowed.inflated.ok()) return archiveFailure(part, windowed.inflated.reason);
    if (!windowed.readAgain) {
      for (const std::string_view text : strings) out.sharedTextBytes += text.size() + kSharedStringCost;
      return windowed.failure;
    }
    forbidden.clear();
  }
  ZipBytes bytes;
  if (const ZipFailure read = readEntry(archive, entry, bytes); !read.ok()) return archiveFailure(part, read.reason);
  DecodeFailure failure = readSharedStrings(part, bytes.view(), out, strings, options.replayRows, &forbidden);
  if (failure.ok()) {
    out.sharedTextBytes += bytes.view().size() + strings.size() * kSharedStringCost;
    keepStorage(out, std::move(bytes.storage));  // the texts of plain items are views into it
  }
  return failure;
}

}  // namespace

DecodeFailure decodeXlsx(std::string_view bytes, Workbook& out, const SheetFilter& keep, const DecodeOptions& options) {
  std::vector<CellChunk> chunks = std::move(out.cellChunks);
  out = Workbook{};
  out.cellChunks = std::move(chunks);

  ZipArchive archive;
  if (const ZipFailure opened = openZip(bytes, archive); !opened.ok()) {
    return archiveFailure(opened.entry, opened.reason);
  }
  PartsRead parts = partsReadFor(bytes.size());
  std::string workbookPath;
  if (DecodeFailure f = findWorkbookPath(archive, parts, workbookPath); !f.ok()) return f;

  ZipBytes part;
  bool found = false;
  WorkbookSheets book;
  if (DecodeFailure f = inflateNamed(archive, workbookPath, true, parts, part, found); !f.ok()) return f;
  if (DecodeFailure f = readWorkbookSheets(workbookPath, part.view(), book); !f.ok()) return f;
  const std::string workbookText(part.view());  // kept for a failure's line: workbook parts are small

  const std::string relsPath = relationshipsPathOf(workbookPath);
  std::vector<Relationship> rels;
  if (DecodeFailure f = inflateNamed(archive, relsPath, true, parts, part, found); !f.ok()) return f;
  if (DecodeFailure f = readRelationships(relsPath, part.view(), workbookPath, rels); !f.ok()) return f;
  const RelationshipIds relationships = relationshipIds(rels);

  DateStyles styles;
  if (const Relationship* rel = relationshipOfKind(rels, "styles")) {
    if (DecodeFailure f = inflateNamed(archive, rel->target, true, parts, part, found); !f.ok()) return f;
    if (DecodeFailure f = readDateStyles(rel->target, part.view(), styles); !f.ok()) return f;
  }
  // The worksheet parts in the order they are read, as far as the first that is not there or
  // may not be read (its failure comes in its turn): each inflates while the part before it is
  // read. The shared strings are claimed first, as they are read first.
  const Relationship* sharedStringsRel = relationshipOfKind(rels, "sharedStrings");
  const ZipEntry* sharedStringsEntry = sharedStringsRel ? findEntry(archive, sharedStringsRel->target) : nullptr;
  if (sharedStringsRel) {
    if (!sharedStringsEntry) return archiveFailure(sharedStringsRel->target, "the part is missing from the archive");
    if (std::string refused = claimPart(parts, *sharedStringsEntry); !refused.empty()) {
      return archiveFailure(sharedStringsRel->target, refused);
    }
  }
  // Large parts inflate as they are read, through a window, so they are not inflated ahead.
  std::vector<const ZipEntry*> worksheetEntries;
  std::vector<const ZipEntry*> wholeEntries;
  std::uint64_t declared = sharedStringsEntry ? sharedStringsEntry->size : 0;
  for (const SheetEntry& entry : book.sheets) {
    const Relationship* rel = relationshipById(relationships, entry.relationshipId);
    if (!rel) break;
    if (!relationshipIs(*rel, "worksheet")) continue;
    const ZipEntry* worksheet = findEntry(archive, rel->target);
    if (!worksheet || !claimPart(parts, *worksheet).empty()) break;
    worksheetEntries.push_back(worksheet);
    if (worksheet->size <= options.windowFrom) wholeEntries.push_back(worksheet);
    declared += worksheet->size;
  }
  const bool ahead = declared >= options.inflateAheadFrom;
  InflateAhead worksheets(archive, wholeEntries, ahead);
  part = ZipBytes{};
  // Each worksheet read through a window begins inflating while the part before it is read, as
  // smaller ones do above, so that its inflating is not all met in its turn.
  std::unique_ptr<EntryStream> nextLargeStream;
  std::size_t nextLarge = worksheetEntries.size();  // the index of the entry nextLargeStream reads
  const auto startNextLarge = [&](std::size_t from) {
    nextLargeStream.reset();
    nextLarge = worksheetEntries.size();
    if (!ahead) return;
    for (std::size_t k = from; k < worksheetEntries.size(); ++k) {
      if (worksheetEntries[k]->size <= options.windowFrom) continue;
      nextLargeStream = std::make_unique<EntryStream>(archive, *worksheetEntries[k], true, kAheadChunks);
      nextLarge = k;
      return;
    }
  };
  startNextLarge(0);

  std::vector<std::string_view> sharedStrings;
  std::vector<ForbiddenItem> forbiddenItems;
  SpareWindowBuffer spareWindow;  // one window's buffer for every part read through one
  if (sharedStringsEntry) {
    if (DecodeFailure f = readSharedStringsPart(archive, *sharedStringsEntry, sharedStringsRel->target, options,
                                                spareWindow, out, sharedStrings, forbiddenItems);
        !f.ok()) {
      return f;
    }
  }

  if (options.keepLooks) {
    for (const std::string& code : styles.formatCodes) {
      styles.keptFormats.push_back(keepText(out, code));
      styles.shownAs.push_back(numberLookOf(code));
    }
  }
  WorksheetContext context{sharedStrings, styles, book.date1904, options.replayRows};
  context.keepLooks = options.keepLooks;
  context.dropEmptyCells = options.dropEmptyCells;
  context.forbiddenItems = &forbiddenItems;
  std::size_t taken = 0;       // of worksheetEntries
  std::size_t takenWhole = 0;  // of wholeEntries
  CellChunkFill cells;
  for (const SheetEntry& entry : book.sheets) {
    const Relationship* rel = relationshipById(relationships, entry.relationshipId);
    if (!rel) {
      return partFailure(workbookPath, workbookText, entry.offset,
                         "worksheet " + quoted(entry.name, EscapeMode::FileBytes) + " has no relationship " +
                             quoted(entry.relationshipId, EscapeMode::FileBytes));
    }
    // Chart sheets, dialog sheets and macro sheets hold no cells to export.
    if (!relationshipIs(*rel, "worksheet")) continue;
    Sheet sheet;
    sheet.name = keepText(out, entry.name);
    const bool kept = !keep || keep(sheet.name);
    if (taken < worksheetEntries.size() && worksheetEntries[taken]->size > options.windowFrom) {
      const ZipEntry& large = *worksheetEntries[taken];
      std::unique_ptr<EntryStream> stream;
      if (nextLarge == taken) stream = std::move(nextLargeStream);
      else stream = std::make_unique<EntryStream>(archive, large, ahead, kAheadChunks);
      startNextLarge(++taken);
      if (DecodeFailure f = readLargeWorksheet(archive, large, rel->target, options, *stream, spareWindow, context,
                                               kept, out, cells, sheet);
          !f.ok()) {
        return f;
      }
      out.sheets.push_back(std::move(sheet));
      continue;
    }
    ZipBytes sheetBytes;
    DecodeFailure inflated;
    if (taken < worksheetEntries.size()) {
      ++taken;
      if (const ZipFailure read = worksheets.take(takenWhole++, sheetBytes); !read.ok()) {
        inflated = archiveFailure(rel->target, read.reason);
      }
    } else {
      inflated = inflateNamed(archive, rel->target, true, parts, sheetBytes, found);
    }
    if (!inflated.ok()) {
      inflated.inSheet = true;
      inflated.sheetName = entry.name;
      return inflated;
    }
    if (DecodeFailure f = readWorksheet(context, rel->target, sheetBytes.view(), kept, out, cells, sheet); !f.ok()) return f;
    out.sheets.push_back(std::move(sheet));
  }
  return {};
}

}  // namespace langexport
