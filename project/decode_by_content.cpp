/*
 * Picks the decoder by looking at the bytes alone, with no file name involved, and passes that
 * decoder's result back unchanged.
 */
#include "project/decode_by_content.h"

#include "workbook/file_format.h"
#include "xlsx/decode_xlsx.h"

namespace langexport {

DecodeFailure decodeByContent(std::string_view bytes, Workbook& out, const SheetFilter& keep,
                              const DecodeOptions& options) {
  if (isZipArchive(bytes)) return decodeXlsx(bytes, out, keep, options);
  return decodeWorkbook(bytes, out, keep, options);
}

}  // namespace langexport
