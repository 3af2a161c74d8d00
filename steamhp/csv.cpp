// SPDX-License-Identifier: MIT
#include "csv.h"

#include <algorithm>

#include "chars.h"
#include "dialogue.h"
#include "horsepower.h"
#include "valio/valio.h"

namespace steamhp {
namespace {

// Turns CSV text that arrives in chunks into lines of results, and reports refused lines as error
// text. feed and finish cut the bytes into lines; take_line splits a line into fields, passes over
// a header, and hands the rest either to answers_from and engine_line or, with modes, to
// mode_line. header and mode_header name columns in the order and under the conditions in which
// engine_line and mode_line write values, so each pair must change together. finish has to follow
// the last feed, or a final line without a newline is lost.
constexpr char kQuote = '"';
constexpr char kSeparator = ',';
// What a spreadsheet may put before the first line of a file it saves as UTF-8.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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
      // A doubled quote stands for one quote character, and the extra step keeps the second from
      // closing the field: "a""b" reads as a"b.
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
    // Just blanks may stand between the closing quote and the separator, so "5" x is refused
    // rather than joined into one field.
    if (pos < line.size() && line[pos] != kSeparator) return CsvProblem::broken_quote;
    return CsvProblem::none;
  }
  // On the last field find gives npos, which min turns into the line's end. The field is cut from
  // pos, not start, so its leading blanks stay in it.
  const std::size_t end = std::min(line.find(kSeparator, pos), line.size());
  field.assign(line.substr(pos, end - pos));
  pos = end;
  // A quote inside an unquoted field, as in 12", refuses the line.
  return field.find(kQuote) == std::string::npos ? CsvProblem::none : CsvProblem::broken_quote;
}

bool reads_as_number(const std::string& field) {
  double value = 0;
  return valio::scan_reply(field.c_str(), &value, valio::codes::kDouble);
}

// A first line with something in it and no number anywhere is the user's own header.
bool is_header(const std::vector<std::string>& fields) {
  // Stays false for a line of empty fields such as ",,", which is therefore data with defaults
  // throughout and not a header.
  bool anything = false;
  for (const std::string& field : fields) {
    if (reads_as_number(field)) return false;
    anything = anything || !field.empty();
  }
  return anything;
}

// Each field as the prompt in its place would take it as a reply; a missing one is empty.
Engine answers_from(const std::vector<std::string>& fields, const Prompts& prompts) {
  Engine e;
  for (std::size_t i = 0; i < kCsvFields; ++i) {
    const Prompt& p = prompts[i];
    // The scan converts nothing from an empty reply, so a missing field and an empty one both end
    // at the default below.
    const char* reply = i < fields.size() ? fields[i].c_str() : "";
    double& answer = e.*p.field;
    if (valio::scan_reply(reply, &answer, valio::codes::kDouble)) {
      // The scan yields just the number, so the reply's text goes along for the unit that may
      // follow it.
      answer = in_prompt_unit(answer, reply, p.unit);
    } else {
      answer = p.default_value;
    }
  }
  return e;
}

// The first field that says more than its number and a unit of its column, from 1; 0 if none.
std::size_t field_saying_more(const std::vector<std::string>& fields, const Prompts& prompts) {
  for (std::size_t i = 0; i < fields.size() && i < kCsvFields; ++i) {
    if (!says_only_its_number(fields[i], prompts[i].unit)) return i + 1;
  }
  return 0;
}

// The separator depends on the line already holding something, so a line must start out empty for
// its first value to have no comma before it.
void append_value(std::string& line, double value, int decimals) {
  valio::ValueText text;
  if (!line.empty()) line += kSeparator;
  line.append(valio::format_fixed(value, decimals, text));
}

void append_result(std::string& line, double value) {
  append_value(line, as_written(value), kResultDecimals);
}

// Puts a comma before every name, so the line must already hold a column. An empty prefix with the
// unit kw adds ",primary_kw,secondary_kw,total_kw".
void append_columns(std::string& line, std::string_view prefix, std::string_view unit) {
  for (std::string_view end : {"primary_", "secondary_", "total_"}) {
    line.append(",").append(prefix).append(end).append(unit);
  }
}

std::string skipped(std::size_t line_number, const std::string& why) {
  return "steamhp: line " + std::to_string(line_number) + ": " + why + "; line skipped\n";
}

std::string skipped(std::size_t line_number, CsvProblem problem, std::size_t max_fields) {
  return skipped(line_number, problem == CsvProblem::broken_quote
                                  ? "broken quote"
                                  : "more than " + std::to_string(max_fields) + " fields");
}

std::string field_refused(std::size_t field, std::string_view column, std::string_view why) {
  return "field " + std::to_string(field) + " (" + std::string(column) + "): " + std::string(why);
}

constexpr std::string_view kSaysMore = "more than a number and a unit of its column";

// The columns of result lines that have one.
void append_line_columns(std::string& line, const std::vector<ResultLine>& lines) {
  for (const ResultLine& l : lines) {
    if (!l.column.empty()) line.append(",").append(l.column);
  }
}

// Leaves out the same lines as append_line_columns, those without a column. If the two tests
// differed, values would slide under the wrong names.
void append_line_values(std::string& line, const std::vector<ResultLine>& lines) {
  for (const ResultLine& l : lines) {
    if (!l.column.empty()) append_result(line, l.value);
  }
}

// With --explain, the powers in kW too where the results are in another unit: the lines of each
// end or cylinder and the total.
std::vector<ResultLine> explained_kilowatts(const ModePlan& plan, const ModeResult& result) {
  std::vector<ResultLine> lines;
  // The results are in kW already, so further columns would repeat them.
  if (plan.settings.power == PowerUnit::kw) return lines;
  for (const ResultLine& l : final_lines(plan, result, PowerUnit::kw)) {
    // rfind with position 0 can match at the start alone, so this drops the columns that begin
    // with "brake_".
    if (l.unit == "kW" && l.column.rfind("brake_", 0) != 0) lines.push_back(l);
  }
  return lines;
}

// Brings its own leading comma, unlike driver_column, whose caller adds one.
std::string_view piston_speed_column(const Settings& s) {
  return s.units == UnitSystem::metric ? ",piston_speed_m_s" : ",piston_speed_ft_min";
}

// The working holds the speed in feet per minute, so just the metric column needs a conversion.
double piston_speed(const Settings& s, const Working& w) {
  return s.units == UnitSystem::metric ? metres_per_second(w.piston_speed) : w.piston_speed;
}

std::string driver_column(const Settings& s) {
  return s.units == UnitSystem::metric ? "driver_mm" : "driver_in";
}

}  // namespace

CsvProblem split_csv_line(std::string_view line, std::vector<std::string>& fields,
                          std::size_t max_fields) {
  fields.clear();
  std::size_t pos = 0;
  while (true) {
    std::string field;
    const CsvProblem problem = next_field(line, pos, field);
    if (problem != CsvProblem::none) return problem;
    fields.push_back(std::move(field));
    // A separator at the very end still has a field after it: in "1," pos stops at 1, moves on to
    // 2, and a second, empty field is read before the loop ends.
    if (pos == line.size()) break;
    ++pos;  // the separator
  }
  // Counted after the whole line is split, so a broken quote anywhere in it is reported ahead of
  // too many fields.
  return fields.size() > max_fields ? CsvProblem::too_many_fields : CsvProblem::none;
}

std::string CsvTable::header() const {
  if (modes_) return mode_header();
  std::string line;
  for (const Prompt& p : prompts_for(settings_.units)) {
    if (!line.empty()) line += kSeparator;
    line.append(p.column);
  }
  const std::string_view power = power_column(settings_.power);
  append_columns(line, "", power);
  if (settings_.efficiency_pct > 0) line.append(",brake_").append(power);
  if (explain_) {
    line += piston_speed_column(settings_);
    if (settings_.power != PowerUnit::kw) append_columns(line, "", "kw");
  }
  return line + "\n";
}

std::string CsvTable::engine_line(const Engine& answers) const {
  const Prompts& prompts = prompts_for(settings_.units);
  std::string line;
  // The values used, in the columns' units, with the decimals valio would show them with,
  // ungrouped.
  for (const Prompt& p : prompts) {
    const double value = answers.*p.field;
    append_value(line, value, valio::prec(&value, kAnswerSpec));
  }
  // The line shows the answers in the columns' units, while the calculation takes imperial ones.
  // Its powers come back in horsepower, and power_in converts each for its column.
  const Working w = work_out(imperial_engine(answers, prompts), settings_.acting);
  const Horsepower& hp = w.hp;
  for (double v : {hp.primary, hp.secondary, hp.total()}) {
    append_result(line, power_in(v, settings_.power));
  }
  if (settings_.efficiency_pct > 0) {
    append_result(line,
                  power_in(brake_power(hp.total(), settings_.efficiency_pct), settings_.power));
  }
  if (explain_) {
    append_result(line, piston_speed(settings_, w));
    if (settings_.power != PowerUnit::kw) {
      for (double v : {hp.primary, hp.secondary, hp.total()}) {
        append_result(line, kilowatts(v));
      }
    }
  }
  return line + "\n";
}

// Works out the default answers merely to collect names: the result lines carry column and value
// together, so the names come from the same calls that give mode_line its values. The figures are
// dropped.
std::string CsvTable::mode_header() const {
  std::string line;
  Answers defaults;
  for (const Question& q : plan_.questions) {
    if (!line.empty()) line += kSeparator;
    line.append(q.column);
    defaults.push_back(q.default_value);
  }
  if (settings_.driver > 0) line.append(",").append(driver_column(settings_));
  for (int i = 0; i < plan_.settings.cylinders; ++i) {
    append_line_columns(line, mep_lines(plan_, defaults, i));
  }
  const ModeResult result = work_out_modes(plan_, defaults);
  append_line_columns(line, final_lines(plan_, result));
  if (explain_) {
    line += piston_speed_column(settings_);
    append_line_columns(line, explained_kilowatts(plan_, result));
  }
  return line + "\n";
}

// On a refused answer, sets `why`, returns an empty string and discards the columns built so far.
// The caller tells a refusal by `why` alone, so it must be empty on entry.
std::string CsvTable::mode_line(std::string& why) const {
  Answers answers;
  std::string line;
  for (std::size_t i = 0; i < plan_.questions.size(); ++i) {
    const Question& q = plan_.questions[i];
    const char* reply = i < fields_.size() ? fields_[i].c_str() : "";
    if (!says_only_its_answer(q, reply)) {
      why = field_refused(i + 1, q.column, kSaysMore);
      return "";
    }
    double answer = 0;
    answers.push_back(valio::scan_reply(reply, &answer, valio::codes::kDouble)
                          ? in_question_unit(q, answer, reply)
                          : q.default_value);
    // Runs after the push, so the check has this answer and the ones before it, but none that
    // follow. A default taken for an empty field is checked too.
    const std::string_view refused = refusal_of(plan_, answers, i);
    if (!refused.empty()) {
      why = field_refused(i + 1, q.column, refused);
      return "";
    }
    const double value = answers.back();
    append_value(line, value, valio::prec(&value, kAnswerSpec));
  }
  if (settings_.driver > 0) {
    append_value(line, settings_.driver, valio::prec(&settings_.driver, kAnswerSpec));
  }
  for (int i = 0; i < plan_.settings.cylinders; ++i) {
    append_line_values(line, mep_lines(plan_, answers, i));
  }
  const ModeResult result = work_out_modes(plan_, answers);
  append_line_values(line, final_lines(plan_, result));
  if (explain_) {
    // Shows the speed of the first cylinder, so the result must hold at least one.
    append_result(line, piston_speed(settings_, result.cylinders.front().w));
    append_line_values(line, explained_kilowatts(plan_, result));
  }
  return line + "\n";
}

// A chunk may end anywhere in a line: "1,2\n3" gives the line "1,2" and keeps "3" in pending_,
// then ",4\n" completes "3,4". A line that lies whole in one chunk is taken without being copied
// into pending_.
void CsvTable::feed(std::string_view bytes, CsvText& text) {
  for (std::size_t end; (end = bytes.find('\n')) != std::string_view::npos;
       bytes.remove_prefix(end + 1)) {
    if (pending_.empty()) {
      take_line(bytes.substr(0, end), text);
    } else {
      pending_.append(bytes.substr(0, end));
      take_line(pending_, text);
      // Cleared after take_line and not before, because the view passed to it points into
      // pending_.
      pending_.clear();
    }
  }
  pending_.append(bytes);
}

// Takes a last line that had no newline. Clearing pending_ keeps a second call from taking that
// line again.
void CsvTable::finish(CsvText& text) {
  if (!pending_.empty()) take_line(pending_, text);
  pending_.clear();
}

void CsvTable::take_line(std::string_view line, CsvText& text) {
  // Counted before any return below, so a message gives the line's place in the input with blank
  // lines and the header included.
  ++line_number_;
  if (line_number_ == 1 && line.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    line.remove_prefix(kByteOrderMark.size());
  }
  // Comes before the blank test, so that an empty line ending in "\r\n" counts as blank too.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty()) return;  // a blank line describes no engine
  const std::size_t max_fields = modes_ ? plan_.questions.size() : kCsvFields;
  const CsvProblem problem = split_csv_line(line, fields_, max_fields);
  if (problem != CsvProblem::none) {
    text.err += skipped(line_number_, problem, max_fields);
    skipped_ = true;
    return;
  }
  const bool first = header_possible_;
  // Cleared by the first line that splits properly, whether or not it proves to be a header. Blank
  // lines and lines that fail to split return earlier and leave the next line still able to be
  // one.
  header_possible_ = false;
  if (first && is_header(fields_)) return;
  if (modes_) {
    std::string why;
    const std::string out = mode_line(why);
    if (!why.empty()) {
      text.err += skipped(line_number_, why);
      skipped_ = true;
    }
    // Adds nothing after a refusal, since mode_line then returns an empty string.
    text.out += out;
    return;
  }
  const Prompts& prompts = prompts_for(settings_.units);
  // Must precede answers_from, which takes the number or the default without objecting to other
  // text in the field. The position counts from 1, hence the field - 1 for the prompt.
  if (const std::size_t field = field_saying_more(fields_, prompts)) {
    text.err += skipped(line_number_, field_refused(field, prompts[field - 1].column, kSaysMore));
    skipped_ = true;
    return;
  }
  text.out += engine_line(answers_from(fields_, prompts));
}

}  // namespace steamhp
