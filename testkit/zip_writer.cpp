/*
 * Builds a whole zip archive in one string by appending little-endian fields, and turns sheets and
 * strings into the parts of a workbook. Each item is written to the output as header, name and
 * data while its directory record gathers in a second string, which is appended once the items are
 * done. The offsets in those records are the output's length at the time, so the order of the
 * appends is part of the format. The workbook builder returns only items; the caller passes them
 * to the archive writer.
 */
#include "testkit/zip_writer.h"

namespace langexport::testkit {
namespace {

// Low byte first, as zip and deflate store numbers: put(out, 0x0102, 2) appends 02 01. Bits above
// the given width are dropped.
void put(std::string& out, std::uint64_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) out += static_cast<char>((value >> (8 * k)) & 0xFF);
}

// Deflate's stored blocks: valid deflate data that any inflater reads.
std::string storedBlocks(const std::string& bytes) {
  std::string out;
  std::size_t at = 0;
  // The body runs at least once, so empty input still gives one final block: 01 00 00 FF FF.
  do {
    // A block's length field has 16 bits. 70000 bytes become blocks of 65535 and 4465, with five
    // bytes of header before each.
    const std::size_t n = std::min<std::size_t>(bytes.size() - at, 65535);
    const bool last = at + n == bytes.size();
    out += static_cast<char>(last ? 1 : 0);
    put(out, n, 2);
    // The length's complement, which inflaters compare with the length.
    put(out, ~n & 0xFFFF, 2);
    out.append(bytes, at, n);
    at += n;
  } while (at < bytes.size());
  return out;
}

std::string escapeXml(const std::string& text) {
  std::string out;
  for (const char c : text) {
    // Enough for text inside a double-quoted attribute, where '>' and the apostrophe may stand as
    // they are.
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

}  // namespace

std::uint32_t crc32Of(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    // One bit at a time: 0u - 1 is all ones and lets the polynomial through, 0u - 0 masks it out.
    // Empty input gives 0.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string zipArchive(const std::vector<ZipItem>& parts, const ZipShape& shape) {
  std::string out;
  std::string central;
  for (const ZipItem& part : parts) {
    // A given `deflated` is written whatever the method; without it, methods other than 8 get the
    // raw bytes.
    const std::string data = part.method == 8 ? part.deflated.value_or(storedBlocks(part.bytes))
                                              : part.deflated.value_or(part.bytes);
    const std::uint64_t size = part.declaredSize.value_or(part.bytes.size());
    const std::uint32_t crc = part.declaredCrc.value_or(crc32Of(part.bytes));
    // Taken before the local header is appended, since the directory must point at that header's
    // first byte.
    const std::uint64_t offset = out.size();
    const std::uint16_t flags = shape.dataDescriptors ? 8 : 0;
    std::string extra;
    if (shape.zip64) {
      put(extra, 0x0001, 2);
      put(extra, 24, 2);
      // The ZIP64 field puts the uncompressed size before the compressed one, the reverse of the
      // headers.
      put(extra, size, 8);
      put(extra, data.size(), 8);
      put(extra, offset, 8);
    }
    // Local header.
    put(out, 0x04034b50, 4);
    put(out, shape.zip64 ? 45 : 20, 2);
    put(out, flags, 2);
    put(out, part.method, 2);
    put(out, 0, 4);  // time and date
    const bool later = shape.dataDescriptors;
    put(out, later ? 0 : crc, 4);
    put(out, later ? 0 : (shape.zip64 ? 0xFFFFFFFF : data.size()), 4);
    put(out, later ? 0 : (shape.zip64 ? 0xFFFFFFFF : size), 4);
    put(out, part.name.size(), 2);
    // The local copy leaves out the offset: 4 bytes of id and length plus two 8-byte sizes make
    // 20.
    const std::string localExtra = shape.zip64 ? extra.substr(0, 20) : "";
    std::string local64 = localExtra;
    // Patches the low byte of the length from 24 to 16; the high byte is already 0.
    if (shape.zip64) local64[2] = 16;  // sizes only
    put(out, local64.size(), 2);
    out += part.name;
    out += local64;
    out += data;
    if (later) {
      put(out, 0x08074b50, 4);
      put(out, crc, 4);
      put(out, data.size(), shape.zip64 ? 8 : 4);
      put(out, size, shape.zip64 ? 8 : 4);
    }
    // Central directory record.
    put(central, 0x02014b50, 4);
    put(central, 45, 2);
    put(central, shape.zip64 ? 45 : 20, 2);
    put(central, flags, 2);
    put(central, part.method, 2);
    put(central, 0, 4);
    put(central, crc, 4);
    put(central, shape.zip64 ? 0xFFFFFFFF : data.size(), 4);
    put(central, shape.zip64 ? 0xFFFFFFFF : size, 4);
    put(central, part.name.size(), 2);
    put(central, extra.size(), 2);
    put(central, 0, 2);  // comment
    put(central, 0, 2);  // disk
    put(central, 0, 2);  // internal attributes
    put(central, 0, 4);  // external attributes
    put(central, shape.zip64 ? 0xFFFFFFFF : offset, 4);
    central += part.name;
    central += extra;
  }
  const std::uint64_t directory = out.size();
  out += central;
  if (shape.zip64) {
    const std::uint64_t end64 = out.size();
    put(out, 0x06064b50, 4);
    // The record's size without its first 12 bytes: 2 + 2 + 4 + 4 + 4 * 8 = 44.
    put(out, 44, 8);
    put(out, 45, 2);
    put(out, 45, 2);
    put(out, 0, 4);
    put(out, 0, 4);
    put(out, parts.size(), 8);
    put(out, parts.size(), 8);
    put(out, central.size(), 8);
    put(out, directory, 8);
    put(out, 0x07064b50, 4);
    put(out, 0, 4);
    put(out, end64, 8);
    put(out, 1, 4);
  }
  put(out, 0x06054b50, 4);
  put(out, 0, 4);
  // All ones sends the reader to the ZIP64 record for the real value.
  put(out, shape.zip64 ? 0xFFFF : parts.size(), 2);
  put(out, shape.zip64 ? 0xFFFF : parts.size(), 2);
  put(out, shape.zip64 ? 0xFFFFFFFF : central.size(), 4);
  put(out, shape.zip64 ? 0xFFFFFFFF : directory, 4);
  put(out, 0, 2);
  return out;
}

std::vector<ZipItem> xlsxItems(const std::vector<XlsxSheet>& sheets, const std::vector<std::string>& sharedStrings,
                               const std::string& stylesXml) {
  const std::string ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string relNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::string workbook = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<workbook xmlns=\"" + ns +
                         "\" xmlns:r=\"" + relNs + "\"><sheets>";
  std::string rels =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  std::vector<ZipItem> parts;
  for (std::size_t k = 0; k < sheets.size(); ++k) {
    // One number ties together the sheet's id, its relationship and its file name, so the three
    // must keep agreeing.
    const std::string id = std::to_string(k + 1);
    workbook += "<sheet name=\"" + escapeXml(sheets[k].name) + "\" sheetId=\"" + id + "\" r:id=\"rId" + id + "\"/>";
    rels += "<Relationship Id=\"rId" + id + "\" Type=\"" + relNs + "/worksheet\" Target=\"worksheets/sheet" + id +
            ".xml\"/>";
    parts.push_back(zipItem("xl/worksheets/sheet" + id + ".xml",
                            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<worksheet xmlns=\"" +
                                ns + "\">" + sheets[k].before + "<sheetData>" + sheets[k].sheetData + "</sheetData>" +
                                sheets[k].after + "</worksheet>"));
  }
  workbook += "</sheets></workbook>";
  if (!sharedStrings.empty()) {
    std::string sst = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<sst xmlns=\"" + ns + "\">";
    // Strings go in as raw XML, so callers pass "<t>id</t>"; a cell refers to one by its position
    // here, counted from 0.
    for (const std::string& s : sharedStrings) sst += "<si>" + s + "</si>";
    sst += "</sst>";
    rels += "<Relationship Id=\"rIdS\" Type=\"" + relNs + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    parts.push_back(zipItem("xl/sharedStrings.xml", sst));
  }
  if (!stylesXml.empty()) {
    rels += "<Relationship Id=\"rIdT\" Type=\"" + relNs + "/styles\" Target=\"styles.xml\"/>";
    parts.push_back(zipItem("xl/styles.xml", "<styleSheet xmlns=\"" + ns + "\">" + stylesXml + "</styleSheet>"));
  }
  rels += "</Relationships>";
  // Both go to the front, so the workbook, inserted last, ends up first and its relationships
  // second.
  parts.insert(parts.begin(), zipItem("xl/_rels/workbook.xml.rels", rels));
  parts.insert(parts.begin(), zipItem("xl/workbook.xml", workbook));
  return parts;
}

}  // namespace langexport::testkit
