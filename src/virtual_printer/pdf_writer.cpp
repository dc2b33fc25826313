#include "virtual_printer/pdf_writer.h"

#include <cstdio>

#include "virtual_printer/page_deflate.h"

namespace prn {
namespace {

constexpr int kCatalog = 1;
constexpr int kPageTree = 2;

// A length in points (1/72 inch) of `pixels` at `dots_per_inch`, short but exact enough that
// a renderer at the page's resolution finds whole pixels.
std::string Points(int pixels, int dots_per_inch) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", pixels * 72.0 / dots_per_inch);
  std::string number = text;
  number.erase(number.find_last_not_of('0') + 1);
  if (number.back() == '.') number.pop_back();
  return number;
}

}  // namespace

PdfWriter::PdfWriter(OutputFile& file, const Compression& compression)
    : file_(file), compression_(compression), offsets_(3, 0) {
  // The comment of high bytes marks the file as binary for programs that guess.
  file_.Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  BeginObject(kCatalog);
  file_.Write("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
}

int PdfWriter::NewObject() {
  offsets_.push_back(0);
  return static_cast<int>(offsets_.size() - 1);
}

void PdfWriter::BeginObject(int number) {
  offsets_[static_cast<std::size_t>(number)] = file_.offset();
  file_.Write(std::to_string(number) + " 0 obj\n");
}

std::string PdfWriter::Failure() const {
  return file_.error().empty() ? "cannot write " + file_.name() : file_.error();
}

std::string PdfWriter::AddPage(const Page& page) {
  const int page_object = NewObject();
  const int contents = NewObject();
  const int image = NewObject();
  const int image_length = NewObject();
  const std::string width = Points(page.width(), page.dots_per_inch());
  const std::string height = Points(page.height(), page.dots_per_inch());
  // A turned sheet is the paper upright, shown a quarter turn clockwise (/Rotate 90), so
  // that printers and viewers see the paper the queue holds; the picture is drawn a quarter
  // turn the other way on it.
  const std::string& media_width = page.turned() ? height : width;
  const std::string& media_height = page.turned() ? width : height;

  BeginObject(page_object);
  file_.Write("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + media_width + " " + media_height +
              "]" + (page.turned() ? " /Rotate 90" : "") + " /Resources << /XObject << /Im0 " +
              std::to_string(image) + " 0 R >> >> /Contents " + std::to_string(contents) +
              " 0 R >>\nendobj\n");
  // The image mask paints its set samples (Decode 1 0) in the fill colour, black by default,
  // and leaves the paper as it is.
  const std::string placing = page.turned() ? "0 " + width + " -" + height + " 0 " + height + " 0"
                                            : width + " 0 0 " + height + " 0 0";
  const std::string drawing = "q " + placing + " cm /Im0 Do Q\n";
  BeginObject(contents);
  file_.Write("<< /Length " + std::to_string(drawing.size()) + " >>\nstream\n" + drawing +
              "endstream\nendobj\n");
  BeginObject(image);
  file_.Write("<< /Type /XObject /Subtype /Image /Width " + std::to_string(page.width()) +
              " /Height " + std::to_string(page.height()) +
              " /ImageMask true /BitsPerComponent 1 /Decode [1 0] /Filter /FlateDecode /Length " +
              std::to_string(image_length) + " 0 R >>\nstream\n");
  const std::size_t data_start = file_.offset();
  std::string failure = ImageData(page);
  if (!failure.empty()) return failure;
  const std::size_t data_length = file_.offset() - data_start;
  file_.Write("\nendstream\nendobj\n");
  BeginObject(image_length);
  file_.Write(std::to_string(data_length) + "\nendobj\n");
  if (!file_.error().empty()) return Failure();
  page_objects_.push_back(page_object);
  return {};
}

// Deflates the rows straight into the file, a row at a time.
std::string PdfWriter::ImageData(const Page& page) {
  bool written = true;
  std::string failure =
      DeflateRows(page, compression_, [&](const std::uint8_t* bytes, std::size_t count) {
        written = file_.Write(bytes, count);
        return written;
      });
  if (!written) return Failure();
  return failure;
}

std::string PdfWriter::Finish() {
  BeginObject(kPageTree);
  std::string kids;
  for (const int number : page_objects_) kids += std::to_string(number) + " 0 R ";
  file_.Write("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages()) +
              " >>\nendobj\n");
  const std::size_t table = file_.offset();
  file_.Write("xref\n0 " + std::to_string(offsets_.size()) + "\n0000000000 65535 f \n");
  for (std::size_t number = 1; number < offsets_.size(); ++number) {
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offsets_[number]);
    file_.Write(entry);
  }
  file_.Write("trailer\n<< /Size " + std::to_string(offsets_.size()) +
              " /Root 1 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n");
  return file_.error().empty() ? std::string() : Failure();
}

std::unique_ptr<PageDocument> OpenPdfDocument(OutputFile& file, const Compression& compression) {
  return std::make_unique<PdfWriter>(file, compression);
}

}  // namespace prn
