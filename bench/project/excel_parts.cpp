/*
 * Writes the fixed frame around the worksheets of a generated workbook, with a few values drawn at
 * random so that files differ as saved ones do. The prologue comes first and ends with the closed
 * style list, the options block goes inside each worksheet that wants one, and the epilogue comes
 * last. Output goes to the OutFile either through its stream operators or through its pending
 * buffer, which the shared testkit functions append to. The random values come from the caller's
 * generator, so the number and order of draws here affect whatever the caller draws next.
 */
#include "excel_parts.h"

#include "testkit/workbook_xml.h"

namespace genproject {

void writePrologue(OutFile& o, Rng& r, std::string_view author) {
  langexport::testkit::appendWorkbookStart(o.pending(), langexport::testkit::kExcelLayout);
  o << " <DocumentProperties xmlns=\"urn:schemas-microsoft-com:office:office\">\r\n"
       "  <Author>";
  // The author is the caller's text and has to be escaped, while the markup around it is written
  // as it stands.
  o.escaped(author);
  o << "</Author>\r\n  <LastAuthor>";
  o.escaped(author);
  o << "</LastAuthor>\r\n  <Created>2015-06-05T18:19:34Z</Created>\r\n  <LastSaved>20";
  // The fixed digits between the draws pad each field to two places and keep the date valid: days
  // run from 10 to 19 and months from 01 to 09. Draws of 19, 5, 3, 7, 4 and 6 give
  // 2019-05-13T07:14:26Z. Operands of << are evaluated from left to right since C++17, so the
  // draws keep this order.
  o << static_cast<long long>(r.between(16, 24)) << "-0" << static_cast<long long>(r.between(1, 9)) << "-1"
    << static_cast<long long>(r.between(0, 9)) << "T0" << static_cast<long long>(r.between(1, 9)) << ":1"
    << static_cast<long long>(r.between(0, 9)) << ":2" << static_cast<long long>(r.between(0, 9)) << "Z</LastSaved>\r\n";
  // Cells refer to these styles by ss:ID, so an ID that is used in a row has to be declared in
  // this list.
  o << "  <Version>16.00</Version>\r\n"
       " </DocumentProperties>\r\n"
       " <OfficeDocumentSettings xmlns=\"urn:schemas-microsoft-com:office:office\">\r\n"
       "  <AllowPNG/>\r\n"
       " </OfficeDocumentSettings>\r\n"
       " <ExcelWorkbook xmlns=\"urn:schemas-microsoft-com:office:excel\">\r\n"
       "  <WindowHeight>12645</WindowHeight>\r\n"
       "  <WindowWidth>22260</WindowWidth>\r\n"
       "  <WindowTopX>32767</WindowTopX>\r\n"
       "  <WindowTopY>32767</WindowTopY>\r\n"
       "  <ActiveSheet>1</ActiveSheet>\r\n"
       "  <ProtectStructure>False</ProtectStructure>\r\n"
       "  <ProtectWindows>False</ProtectWindows>\r\n"
       " </ExcelWorkbook>\r\n"
       " <Styles>\r\n"
       "  <Style ss:ID=\"Default\" ss:Name=\"Normal\">\r\n"
       "   <Alignment ss:Vertical=\"Center\"/>\r\n"
       "   <Borders/>\r\n"
       "   <Font ss:FontName=\"宋体\" x:CharSet=\"134\" ss:Size=\"11\" ss:Color=\"#000000\"/>\r\n"
       "   <Interior/>\r\n"
       "   <NumberFormat/>\r\n"
       "   <Protection/>\r\n"
       "  </Style>\r\n"
       "  <Style ss:ID=\"s62\">\r\n"
       "   <Alignment ss:Horizontal=\"Center\" ss:Vertical=\"Center\"/>\r\n"
       "   <Font ss:FontName=\"微软雅黑\" x:CharSet=\"134\" x:Family=\"Swiss\" ss:Size=\"14\" ss:Color=\"#000000\" ss:Bold=\"1\"/>\r\n"
       "   <Interior ss:Color=\"#DDEBF7\" ss:Pattern=\"Solid\"/>\r\n"
       "  </Style>\r\n"
       "  <Style ss:ID=\"s63\">\r\n"
       "   <Borders>\r\n"
       "    <Border ss:Position=\"Bottom\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/>\r\n"
       "    <Border ss:Position=\"Left\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/>\r\n"
       "    <Border ss:Position=\"Right\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/>\r\n"
       "    <Border ss:Position=\"Top\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/>\r\n"
       "   </Borders>\r\n"
       "   <Font ss:FontName=\"宋体\" x:CharSet=\"134\" ss:Size=\"11\" ss:Color=\"#FFFFFF\" ss:Bold=\"1\"/>\r\n"
       "   <Interior ss:Color=\"#4472C4\" ss:Pattern=\"Solid\"/>\r\n"
       "  </Style>\r\n"
       "  <Style ss:ID=\"s64\">\r\n"
       "   <Alignment ss:Vertical=\"Center\" ss:WrapText=\"1\"/>\r\n"
       "  </Style>\r\n"
       "  <Style ss:ID=\"s65\">\r\n"
       "   <NumberFormat ss:Format=\"0.00_ \"/>\r\n"
       "  </Style>\r\n"
       "  <Style ss:ID=\"s66\">\r\n"
       "   <Font ss:FontName=\"宋体\" x:CharSet=\"134\" ss:Size=\"11\" ss:Color=\"#FF0000\"/>\r\n"
       "  </Style>\r\n"
       "  <Style ss:ID=\"s67\">\r\n"
       "   <Interior ss:Color=\"#FFFF00\" ss:Pattern=\"Solid\"/>\r\n"
       "  </Style>\r\n"
       " </Styles>\r\n";
}

// Belongs after the table's end and before the worksheet's closing tag.
void writeWorksheetOptions(OutFile& o, Rng& r, bool selected, int frozenRows) {
  o << "  <WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\">\r\n"
       "   <PageSetup>\r\n"
       "    <Header x:Margin=\"0.3\"/>\r\n"
       "    <Footer x:Margin=\"0.3\"/>\r\n"
       "    <PageMargins x:Bottom=\"0.75\" x:Left=\"0.7\" x:Right=\"0.7\" x:Top=\"0.75\"/>\r\n"
       "   </PageSetup>\r\n"
       "   <Unsynced/>\r\n"
       "   <Print>\r\n"
       "    <ValidPrinterInfo/>\r\n"
       "    <PaperSizeIndex>9</PaperSizeIndex>\r\n"
       "    <HorizontalResolution>600</HorizontalResolution>\r\n"
       "    <VerticalResolution>600</VerticalResolution>\r\n"
       "   </Print>\r\n";
  if (selected) o << "   <Selected/>\r\n";
  // The same number serves twice. SplitHorizontal is the count of rows above the split, and
  // TopRowBottomPane is the zero-based row that the lower pane starts with: with 2 frozen rows,
  // index 2 is the third row. Pane 2, made active here, is the lower one.
  if (frozenRows > 0) {
    o << "   <FreezePanes/>\r\n   <FrozenNoSplit/>\r\n   <SplitHorizontal>" << static_cast<long long>(frozenRows)
      << "</SplitHorizontal>\r\n   <TopRowBottomPane>" << static_cast<long long>(frozenRows)
      << "</TopRowBottomPane>\r\n   <ActivePane>2</ActivePane>\r\n";
  }
  // These two draws happen on each call, whatever `selected` and `frozenRows` are, so changing
  // those flags does not shift the random sequence.
  o << "   <Panes>\r\n"
       "    <Pane>\r\n"
       "     <Number>3</Number>\r\n"
       "    </Pane>\r\n"
       "    <Pane>\r\n"
       "     <Number>2</Number>\r\n"
       "     <ActiveRow>"
    << static_cast<long long>(r.between(3, 200))
    << "</ActiveRow>\r\n"
       "     <ActiveCol>"
    << static_cast<long long>(r.between(0, 6))
    << "</ActiveCol>\r\n"
       "    </Pane>\r\n"
       "   </Panes>\r\n"
       "   <ProtectObjects>False</ProtectObjects>\r\n"
       "   <ProtectScenarios>False</ProtectScenarios>\r\n"
       "  </WorksheetOptions>\r\n";
}

// Closes the workbook element, so it has to follow the last worksheet.
void writeEpilogue(OutFile& o) {
  langexport::testkit::appendWorkbookEnd(o.pending(), langexport::testkit::kExcelLayout);
  o.settle();
}

}  // namespace genproject
