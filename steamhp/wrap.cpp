// SPDX-License-Identifier: MIT
#include "wrap.h"

#include <algorithm>

#include "cells.h"

namespace steamhp {
namespace {

// A continuation row keeps at least this many cells for its words.
constexpr std::size_t kLeastRoom = 16;
// Lines indented by this or less are prose.
constexpr std::size_t kProseIndent = 4;

std::size_t indent_of(std::string_view line) {
  return std::min(line.find_first_not_of(' '), line.size());
}

// Where the line's figures start: after its first run of two or more spaces past its indent.
std::size_t figures_column(std::string_view line) {
  const std::size_t gap = line.find("  ", indent_of(line));
  if (gap == std::string_view::npos) return std::string_view::npos;
  const std::size_t figures = line.find_first_not_of(' ', gap);
  return figures == std::string_view::npos ? figures : cells_of(line.substr(0, figures));
}

// A step continues under its figures; a line of prose indented little, two more than it; a line
// deeper in (figures under figures), under itself; each with room left for its words.
std::size_t hanging_indent(std::string_view line, std::size_t width) {
  const std::size_t indent = indent_of(line);
  const std::size_t base = indent <= kProseIndent ? indent + 2 : indent;
  const std::size_t figures = figures_column(line);
  if (figures != std::string_view::npos && figures + kLeastRoom <= width) return figures;
  if (base + kLeastRoom <= width) return base;
  return width > kLeastRoom ? width - kLeastRoom : 0;
}

// Whether `next` goes on with the sentence of `line`, as a paragraph's lines do: the same small
// indent, no figures in either, and a lower-case start.
bool continues(std::string_view line, std::string_view next) {
  const std::size_t indent = indent_of(line);
  return indent <= kProseIndent && indent_of(next) == indent && indent < next.size() &&
         next[indent] >= 'a' && next[indent] <= 'z' &&
         figures_column(line) == std::string_view::npos &&
         figures_column(next) == std::string_view::npos;
}

void wrap_line(std::string_view line, std::size_t width, std::string& out) {
  const std::string indent(hanging_indent(line, width), ' ');
  std::string_view rest = line;
  bool first = true;
  while (true) {
    std::string_view row = rest;
    std::size_t lead = 0;
    if (!first) {
      out += indent;
      lead = indent.size();
    }
    if (lead + cells_of(row) <= width) {
      out.append(row).append("\n");
      return;
    }
    // The last space within the row that has a word before it; else the first after it.
    const std::size_t limit = offset_of_cell(row, width - lead);
    const std::size_t words = row.find_first_not_of(' ');
    std::size_t space = row.rfind(' ', limit);
    if (space == std::string_view::npos || space <= words) space = row.find(' ', limit);
    if (space == std::string_view::npos) {
      out.append(row).append("\n");
      return;
    }
    std::string_view kept = row.substr(0, space);
    kept.remove_suffix(kept.size() - (kept.find_last_not_of(' ') + 1));
    out.append(kept).append("\n");
    const std::size_t next = row.find_first_not_of(' ', space);
    if (next == std::string_view::npos) return;
    rest = row.substr(next);
    first = false;
  }
}

}  // namespace

std::string wrap_to_width(std::string_view text, std::size_t width) {
  std::string out;
  while (!text.empty()) {
    // A paragraph: a line and the lines that go on with its sentence.
    std::size_t end = text.find('\n');
    bool fits = cells_of(text.substr(0, end)) <= width;
    std::string joined(text.substr(0, end));
    while (end != std::string_view::npos) {
      const std::string_view rest = text.substr(end + 1);
      const std::string_view next = rest.substr(0, rest.find('\n'));
      if (!continues(text.substr(0, text.find('\n')), next)) break;
      fits = fits && cells_of(next) <= width;
      joined.append(" ").append(next.substr(indent_of(next)));
      end = rest.find('\n');
      if (end != std::string_view::npos) end += text.size() - rest.size();
    }
    const std::string_view paragraph = text.substr(0, end);
    if (fits) {
      out.append(paragraph);
      if (end != std::string_view::npos) out += '\n';
    } else {
      wrap_line(joined, width, out);
      if (end == std::string_view::npos) out.pop_back();
    }
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

}  // namespace steamhp
