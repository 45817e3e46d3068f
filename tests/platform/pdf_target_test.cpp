// The "pdf:FILE" printer target through the platform's printer ports: every load adds a page
// to FILE across opens, jobs and runs; FILE is never a document the target did not write.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos_error.h"
#include "platform/fake/fake_platform.h"
#include "platform/printout/pdf_document.h"
#include "support/pdf_pages.h"

namespace qnt {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// One load as the engine ends it for printer group 0: a graphics line and the reset.
std::string Load(int column) {
  std::string cols(480, '\0');
  cols[static_cast<size_t>(column)] = '\xff';
  return "\x1bK\xe0\x01"s + cols + "\r\n\x1b@";
}

struct PdfTargetFixture : ::testing::Test {
  FakePlatform os;
  std::string pdf = os.Root() + "/out.pdf";

  void SetUp() override { os.env["QNT_LPT1"] = "pdf:" + pdf; }

  // Opens LPT1, writes `bytes`, closes: the error of the first step that failed.
  int Print(const std::string& bytes) {
    int h = -1;
    if (int e = os.OpenPrinter(1, h); e != 0) return e;
    size_t put = 0;
    if (int e = os.Write(h, bytes.data(), bytes.size(), put); e != 0) return e;
    return os.Close(h);
  }
  std::vector<PdfPageSize> Pages() {
    std::vector<PdfPageSize> pages;
    std::string error;
    EXPECT_TRUE(ReadPdfPages(pdf, pages, error)) << error;
    return pages;
  }
};

TEST_F(PdfTargetFixture, EveryLoadAddsAPageAcrossOpensAndJobs) {
  ASSERT_EQ(Print(Load(10)), 0) << os.TakePrinterMessage();
  EXPECT_EQ(Pages().size(), 1u);
  ASSERT_EQ(Print(Load(20) + Load(30)), 0) << os.TakePrinterMessage();  // two loads at once
  EXPECT_EQ(Pages().size(), 3u);
  os.env["QNT_LPT1"] = "pdf:" + pdf + "?media=letter";
  ASSERT_EQ(Print(Load(40)), 0) << os.TakePrinterMessage();
  const std::vector<PdfPageSize> pages = Pages();
  ASSERT_EQ(pages.size(), 4u);
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(pages[i].heightPt, 841.89, 0.1) << "A4, page " << i;
  EXPECT_NEAR(pages[3].widthPt, 612, 0.1) << "the last load on letter paper";
  EXPECT_NEAR(pages[3].heightPt, 792, 0.1);

  // Each page holds its own load's mark.
  const int columns[] = {10, 20, 30, 40};
  for (int page = 1; page <= 4; ++page) {
    GrayImage img;
    std::string error;
    ASSERT_TRUE(RasterizePage(pdf, page, 120, img, error)) << error;
    const std::vector<Mark> marks = FindMarks(img);
    ASSERT_EQ(marks.size(), 1u) << "page " << page;
    EXPECT_NEAR(marks[0].x, (columns[page - 1] + 0.5) * 2, 1) << "page " << page;
  }
  EXPECT_TRUE(os.HasFile("out.pdf.loads"));
  std::vector<DirEntry> left;
  os.FindAll("*.*", kAttrAny, left);
  EXPECT_EQ(left.size(), 4u) << "., .., the PDF and its loads: no temporary left";

  // A port opened and closed with nothing written prints nothing.
  ASSERT_EQ(Print(""), 0);
  EXPECT_EQ(Pages().size(), 4u);
}

// A report printed to the port (text lines, code page 437, a form feed) comes out as text on
// pages, a new page after the form feed and after a page's worth of lines.
TEST_F(PdfTargetFixture, AReportIsPrintedAsText) {
  std::string report = "QUINTRA REPORT \x9c 12\r\n\xc9\xcd\xbb\r\n\fSECOND PAGE\r\n"s;
  for (int line = 1; line <= 75; ++line) report += "line " + std::to_string(line) + "\r\n";
  ASSERT_EQ(Print(report), 0) << os.TakePrinterMessage();
  // An A4 page holds 70 lines of 1/6 inch: the second page's lines go on on a third.
  ASSERT_EQ(Pages().size(), 3u);
  std::string text[3], error;
  for (int page = 0; page < 3; ++page) {
    ASSERT_TRUE(PageText(pdf, page + 1, text[page], error)) << error;
  }
  EXPECT_NE(text[0].find("QUINTRA REPORT \u00a3 12"), std::string::npos) << text[0];
  EXPECT_NE(text[0].find("\u2554\u2550\u2557"), std::string::npos) << text[0];
  EXPECT_NE(text[1].find("SECOND PAGE"), std::string::npos) << text[1];
  EXPECT_NE(text[1].find("line 69\n"), std::string::npos) << text[1];
  EXPECT_EQ(text[1].find("line 70\n"), std::string::npos) << text[1];
  EXPECT_NE(text[2].find("line 70\n"), std::string::npos) << text[2];
  EXPECT_NE(text[2].find("line 75"), std::string::npos) << text[2];
}

TEST_F(PdfTargetFixture, NothingItDidNotWriteIsOverwritten) {
  const std::string foreign = "%PDF-1.4 the user's own document";
  os.MakeDirs("adir");
  struct Case {
    const char* name;
    std::string target;             // "" = out.pdf
    std::function<void()> arrange;  // after one load printed to out.pdf
    std::string message;
  } cases[] = {
      {"a PDF it did not write", "pdf:" + os.Root() + "/mine.pdf",
       [&] { os.PutFile("mine.pdf", foreign); },
       "mine.pdf exists, not made here (no mine.pdf.loads)"},
      {"a PDF changed since", "", [&] { os.PutFile("out.pdf", os.GetFile("out.pdf") + " "); },
       "out.pdf was changed since it was printed to"},
      {"a damaged loads file", "", [&] { os.PutFile("out.pdf.loads", "QUINTRA PDF LOADS 1 x\n"); },
       "out.pdf.loads is damaged: move out.pdf away"},
      {"a loads file cut short", "",
       [&] {
         const std::string l = os.GetFile("out.pdf.loads");
         os.PutFile("out.pdf.loads", l.substr(0, l.size() - 10));
       },
       "out.pdf.loads is damaged: move out.pdf away"},
      {"a missing folder", "pdf:" + os.Root() + "/nodir/x.pdf", [] {},
       "the folder of x.pdf does not exist"},
      {"a folder", "pdf:" + os.Root() + "/adir", [] {}, "adir is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    os.Delete("out.pdf");
    os.env["QNT_LPT1"] = "pdf:" + pdf;
    ASSERT_EQ(Print(Load(10)), 0) << os.TakePrinterMessage();
    c.arrange();
    if (!c.target.empty()) os.env["QNT_LPT1"] = c.target;
    const std::string target =
        c.target.empty() ? "out.pdf" : c.target.substr(c.target.rfind('/') + 1);
    const std::string before = os.GetFile(target);
    int h = -1;
    EXPECT_EQ(os.OpenPrinter(1, h), kDosDeviceFault);
    EXPECT_EQ(os.TakePrinterMessage(), c.message);
    EXPECT_EQ(os.GetFile(target), before) << "left as it was";
  }
}

// The document changes between the open and the close of the port: the close refuses.
TEST_F(PdfTargetFixture, AChangeWhilePrintingIsRefusedAtTheClose) {
  ASSERT_EQ(Print(Load(10)), 0);
  int h = -1;
  ASSERT_EQ(os.OpenPrinter(1, h), 0);
  const std::string load = Load(20);
  size_t put = 0;
  ASSERT_EQ(os.Write(h, load.data(), load.size(), put), 0);
  const std::string changed = os.GetFile("out.pdf") + "%";
  os.PutFile("out.pdf", changed);
  EXPECT_EQ(os.Close(h), kDosDeviceFault);
  EXPECT_EQ(os.TakePrinterMessage(), "out.pdf was changed since it was printed to");
  EXPECT_EQ(os.GetFile("out.pdf"), changed);
}

// A disk that fills up while the loads file or the document is written: the printer's I/O
// error, the document as it was, no temporary left, and the next load makes the second page.
TEST_F(PdfTargetFixture, AFullDiskLeavesTheDocumentAsItWas) {
  ASSERT_EQ(Print(Load(10)), 0);
  const std::string pdfBefore = os.GetFile("out.pdf");
  const int64_t loadsSize = static_cast<int64_t>(os.GetFile("out.pdf.loads").size());
  for (int64_t space : {int64_t{100}, loadsSize + 600}) {
    SCOPED_TRACE(space);
    int h = -1;
    ASSERT_EQ(os.OpenPrinter(1, h), 0);
    const std::string load = Load(20);
    size_t put = 0;
    ASSERT_EQ(os.Write(h, load.data(), load.size(), put), 0);
    os.disk_space = space;  // the disk fills up while the files are written
    EXPECT_EQ(os.Close(h), kDosDeviceFault);
    os.disk_space = -1;
    EXPECT_EQ(os.TakePrinterMessage(), "out.pdf cannot be written (error 101)");
    EXPECT_EQ(os.GetFile("out.pdf"), pdfBefore);
    std::vector<DirEntry> left;
    os.FindAll("*.*", kAttrAny, left);
    EXPECT_EQ(left.size(), 4u) << "no temporary left";
  }
  ASSERT_EQ(Print(Load(30)), 0) << os.TakePrinterMessage();
  ASSERT_EQ(Pages().size(), 2u) << "the loads that failed are not in the document";
  GrayImage img;
  std::string error;
  ASSERT_TRUE(RasterizePage(pdf, 2, 120, img, error)) << error;
  const std::vector<Mark> marks = FindMarks(img);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_NEAR(marks[0].x, (30 + 0.5) * 2, 1);
}

TEST_F(PdfTargetFixture, ARemovedOrEmptyDocumentStartsAnew) {
  ASSERT_EQ(Print(Load(10) + Load(20)), 0);
  ASSERT_EQ(Pages().size(), 2u);
  os.Delete("out.pdf");  // its loads file stays behind
  ASSERT_EQ(Print(Load(30)), 0) << os.TakePrinterMessage();
  EXPECT_EQ(Pages().size(), 1u);
  os.PutFile("out.pdf", "");
  ASSERT_EQ(Print(Load(40)), 0) << os.TakePrinterMessage();
  EXPECT_EQ(Pages().size(), 1u);
}

// The loads file is replaced just before the document: when a write stopped between the
// two, the document is the one before, and the next load carries on from it.
TEST_F(PdfTargetFixture, AWriteCutBetweenItsTwoFilesIsMended) {
  ASSERT_EQ(Print(Load(10)), 0);
  const std::string onePage = os.GetFile("out.pdf");
  ASSERT_EQ(Print(Load(20)), 0);
  os.PutFile("out.pdf", onePage);  // as if the document had not been replaced
  ASSERT_EQ(Print(Load(30)), 0) << os.TakePrinterMessage();
  EXPECT_EQ(Pages().size(), 2u);
  GrayImage img;
  std::string error;
  ASSERT_TRUE(RasterizePage(pdf, 2, 120, img, error)) << error;
  const std::vector<Mark> marks = FindMarks(img);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_NEAR(marks[0].x, (30 + 0.5) * 2, 1) << "the load printed last follows the first";
}

}  // namespace
}  // namespace qnt
