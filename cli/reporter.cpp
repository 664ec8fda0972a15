/*
 * Picks the reporter that suits a format; make_reporter takes HTML and text itself, because
 * make_run_reporter gives null for HTML and a text reporter without a column width, so its callers
 * must be ready for null.
 */
#include "cli/reporter.h"

namespace cli {

std::unique_ptr<RunReporter> make_run_reporter(Format f, std::ostream& out, bool utf8) {
  switch (f) {
    case Format::kText:
      return make_text_run_reporter(out, utf8);
    case Format::kCsv:
      return make_csv_reporter(out);
    case Format::kJson:
      return make_json_reporter(out);
    case Format::kHtml:
      return nullptr;
  }
  return nullptr;
}

std::unique_ptr<Reporter> make_reporter(Format f, std::ostream& out, size_t text_width) {
  if (f == Format::kHtml) return make_html_reporter(out);
  if (f == Format::kText) return make_text_reporter(out, text_width);
  return make_run_reporter(f, out, /*utf8=*/false);  // CSV and JSON, where it decides nothing
}

}  // namespace cli
