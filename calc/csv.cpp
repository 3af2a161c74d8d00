// SPDX-License-Identifier: MIT
#include "csv.h"

#include <algorithm>

#include "dialogue.h"
#include "horsepower.h"
#include "valio/valio.h"

namespace steamhp {
namespace {

constexpr char kQuote = '"';
constexpr char kSeparator = ',';
// What a spreadsheet may put before the first line of a file it saves as UTF-8.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

std::size_t skip_blanks(std::string_view line, std::size_t pos) {
  while (pos < line.size() && is_blank(line[pos])) ++pos;
  return pos;
}

// A quoted field from its opening quote at `pos`; past its closing quote, or npos if none.
std::size_t quoted_field(std::string_view line, std::size_t pos, std::string& field) {
  for (++pos; pos < line.size(); ++pos) {
    if (line[pos] != kQuote) {
      field += line[pos];
    } else if (pos + 1 < line.size() && line[pos + 1] == kQuote) {
      field += kQuote;
      ++pos;
    } else {
      return pos + 1;
    }
  }
  return std::string_view::npos;
}

// Reads the field at `pos`; afterwards `pos` is at the separator or the line's end.
CsvProblem next_field(std::string_view line, std::size_t& pos, std::string& field) {
  const std::size_t start = skip_blanks(line, pos);
  if (start < line.size() && line[start] == kQuote) {
    const std::size_t after = quoted_field(line, start, field);
    if (after == std::string_view::npos) return CsvProblem::broken_quote;
    pos = skip_blanks(line, after);
    if (pos < line.size() && line[pos] != kSeparator) return CsvProblem::broken_quote;
    return CsvProblem::none;
  }
  const std::size_t end = std::min(line.find(kSeparator, pos), line.size());
  field.assign(line.substr(pos, end - pos));
  pos = end;
  return field.find(kQuote) == std::string::npos ? CsvProblem::none : CsvProblem::broken_quote;
}

bool reads_as_number(const std::string& field) {
  double value = 0;
  return valio::scan_reply(field.c_str(), &value, valio::codes::kDouble);
}

// A first line with something in it and no number anywhere is the user's own header.
bool is_header(const std::vector<std::string>& fields) {
  bool anything = false;
  for (const std::string& field : fields) {
    if (reads_as_number(field)) return false;
    anything = anything || !field.empty();
  }
  return anything;
}

// Each field as the prompt in its place would take it as a reply; a missing one is empty.
Engine engine_from(const std::vector<std::string>& fields) {
  Engine e;
  for (std::size_t i = 0; i < kCsvFields; ++i) {
    const Prompt& p = kPrompts[i];
    const char* reply = i < fields.size() ? fields[i].c_str() : "";
    if (!valio::scan_reply(reply, &(e.*p.field), valio::codes::kDouble)) {
      e.*p.field = p.default_value;
    }
  }
  return e;
}

void append_value(std::string& line, double value, int decimals) {
  valio::ValueText text;
  if (!line.empty()) line += kSeparator;
  line.append(valio::format_fixed(value, decimals, text));
}

std::string engine_line(const Engine& e, bool with_kilowatts) {
  std::string line;
  // The values used, with the decimals valio would show them with, ungrouped.
  for (const Prompt& p : kPrompts) {
    const double value = e.*p.field;
    append_value(line, value, valio::prec(&value, kAnswerSpec));
  }
  const Horsepower hp = indicated_horsepower(e);
  for (double v : {hp.primary, hp.secondary, hp.total()}) append_value(line, v, kResultDecimals);
  if (with_kilowatts) {
    for (double v : {hp.primary, hp.secondary, hp.total()}) {
      append_value(line, kilowatts(v), kResultDecimals);
    }
  }
  return line + "\n";
}

std::string skipped(std::size_t line_number, CsvProblem problem) {
  const char* why = problem == CsvProblem::broken_quote ? "broken quote" : "more than 5 fields";
  return "steamhp: line " + std::to_string(line_number) + ": " + why + "; line skipped\n";
}

}  // namespace

CsvProblem split_csv_line(std::string_view line, std::vector<std::string>& fields) {
  fields.clear();
  std::size_t pos = 0;
  while (true) {
    std::string field;
    const CsvProblem problem = next_field(line, pos, field);
    if (problem != CsvProblem::none) return problem;
    fields.push_back(std::move(field));
    if (pos == line.size()) break;
    ++pos;  // the separator
  }
  return fields.size() > kCsvFields ? CsvProblem::too_many_fields : CsvProblem::none;
}

std::string CsvTable::header() const {
  std::string line =
      "pressure_psi,stroke_in,strokes_per_min,piston_in,rod_in,"
      "primary_hp,secondary_hp,total_hp";
  if (kilowatts_) line += ",primary_kw,secondary_kw,total_kw";
  return line + "\n";
}

void CsvTable::feed(std::string_view bytes, CsvText& text) {
  for (std::size_t end; (end = bytes.find('\n')) != std::string_view::npos;
       bytes.remove_prefix(end + 1)) {
    if (pending_.empty()) {
      take_line(bytes.substr(0, end), text);
    } else {
      pending_.append(bytes.substr(0, end));
      take_line(pending_, text);
      pending_.clear();
    }
  }
  pending_.append(bytes);
}

void CsvTable::finish(CsvText& text) {
  if (!pending_.empty()) take_line(pending_, text);
  pending_.clear();
}

void CsvTable::take_line(std::string_view line, CsvText& text) {
  ++line_number_;
  if (line_number_ == 1 && line.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    line.remove_prefix(kByteOrderMark.size());
  }
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty()) return;  // a blank line describes no engine
  const CsvProblem problem = split_csv_line(line, fields_);
  if (problem != CsvProblem::none) {
    text.err += skipped(line_number_, problem);
    skipped_ = true;
    return;
  }
  const bool first = header_possible_;
  header_possible_ = false;
  if (first && is_header(fields_)) return;
  text.out += engine_line(engine_from(fields_), kilowatts_);
}

}  // namespace steamhp
