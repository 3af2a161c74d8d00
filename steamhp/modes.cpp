// SPDX-License-Identifier: MIT
#include "modes.h"

#include <algorithm>
#include <cstddef>

#include "chars.h"
#include "units.h"
#include "valio/valio.h"

namespace steamhp {
namespace {

// A figure of the mean effective pressure's, in each system of units.
struct FigureForm {
  double default_value;
  std::string_view shown_unit;
  std::string_view unit;
  std::string_view column;
};

struct MepFigure {
  Figure figure;
  std::string_view label;
  FigureForm imperial;
  FigureForm metric;
  Check check;
};

// Defaults: M70's card (2.6 sq in over 3.6 in, a 60 psi/in spring), and a cut-off of a quarter
// from 100 psi by the gauge (114.7 psia) against 17 psia.
constexpr MepFigure kCardFigures[] = {
    {Figure::spring, "Indicator spring scale", {60, "psi/in", "", "spring_psi_per_in"},
     {0.16, "bar/mm", "", "spring_bar_per_mm"}, Check::none},
    {Figure::head_area, "Head end card area", {2.6, "sq in", "", "head_card_sq_in"},
     {1700, "sq mm", "", "head_card_sq_mm"}, Check::none},
    {Figure::head_length, "Head end card length", {3.6, "in", "in", "head_card_in"},
     {90, "mm", "mm", "head_card_mm"}, Check::above_zero},
    {Figure::crank_area, "Crank end card area", {2.4, "sq in", "", "crank_card_sq_in"},
     {1600, "sq mm", "", "crank_card_sq_mm"}, Check::none},
    {Figure::crank_length, "Crank end card length", {3.6, "in", "in", "crank_card_in"},
     {90, "mm", "mm", "crank_card_mm"}, Check::above_zero},
};

constexpr MepFigure kCutoffFigures[] = {
    {Figure::supply, "Supply pressure, absolute", {114.7, "psia", "psi", "supply_psia"},
     {10, "bara", "bar", "supply_bara"}, Check::none},
    {Figure::cutoff, "Cut-off", {25, "%", "", "cutoff_pct"}, {35, "%", "", "cutoff_pct"},
     Check::cutoff},
    {Figure::clearance, "Clearance", {0, "%", "", "clearance_pct"}, {0, "%", "", "clearance_pct"},
     Check::clearance},
    {Figure::back, "Back pressure, absolute", {17, "psia", "psi", "back_psia"},
     {1.5, "bara", "bar", "back_bara"}, Check::none},
    {Figure::diagram_factor, "Diagram factor", {0.85, "", "", "diagram_factor"},
     {0.85, "", "", "diagram_factor"}, Check::diagram_factor},
};

constexpr MepFigure kBoilerFigures[] = {
    {Figure::boiler, "Boiler pressure", {100, "psi", "psi", "boiler_psi"},
     {7, "bar", "bar", "boiler_bar"}, Check::none},
};

// Several cylinders: a compound's, 10 and 16 in at 50 and 15 psi, and two more stages beyond it.
constexpr int kMaxCylinders = 4;
constexpr double kBores[2][kMaxCylinders] = {{10, 16, 26, 42}, {250, 400, 650, 1050}};
constexpr double kMeps[2][kMaxCylinders] = {{50, 15, 6, 2.5}, {3.5, 1, 0.4, 0.15}};
constexpr double kRods[2] = {2, 50};
constexpr double kCommonStrokes[2] = {12, 300};
constexpr double kCommonSpeed = 200;

constexpr std::string_view kRodsByTheirSize = "If single acting, enter zero for each piston rod:";
constexpr std::string_view kRodsNeglected =
    "To neglect the rods (both ends work), enter zero for each piston rod:";

bool metric(const Settings& s) {
  return s.units == UnitSystem::metric;
}

std::string_view cylinder_name(int cylinders, int i) {
  static constexpr std::string_view kNames[3][kMaxCylinders] = {
      {"HP", "LP"}, {"HP", "IP", "LP"}, {"HP", "first IP", "second IP", "LP"}};
  return kNames[cylinders - 2][i];
}

bool is_upper(char c) {
  return c >= 'A' && c <= 'Z';
}

// The text with its first letter in upper or lower case; an abbreviation ("MEP") kept as it is.
std::string with_first(std::string text, bool upper) {
  if (text.empty()) return text;
  const char c = text[0];
  if (upper && c >= 'a' && c <= 'z') text[0] = static_cast<char>(c - 'a' + 'A');
  const bool abbreviation = text.size() > 1 && is_upper(text[1]);
  if (!upper && is_upper(c) && !abbreviation) text[0] = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The label as asked: of the one cylinder as it is, else after the cylinder's name.
std::string cylinder_label(const Settings& s, int i, std::string_view label) {
  if (s.cylinders < 2) return std::string(label);
  const std::string name = std::string(cylinder_name(s.cylinders, i)) + " cylinder";
  return label.empty() ? name : name + " " + with_first(std::string(label), false);
}

std::string cylinder_column(const Settings& s, int i, std::string_view column) {
  return s.cylinders < 2 ? std::string(column) : std::string(column) + "_" + std::to_string(i + 1);
}

template <std::size_t N>
void add_mep_figures(ModePlan& plan, int i, const MepFigure (&figures)[N]) {
  const Settings& s = plan.settings;
  for (const MepFigure& f : figures) {
    const FigureForm& form = metric(s) ? f.metric : f.imperial;
    plan.questions.push_back({cylinder_label(s, i, f.label), f.figure, i, form.default_value,
                              form.shown_unit, form.unit, f.figure == Figure::supply ||
                                                              f.figure == Figure::back,
                              "", cylinder_column(s, i, form.column), f.check, true});
  }
}

// The mean effective pressure's figures, or the pressure itself (`given`: the steam pressure's
// prompt, or a cylinder's own).
void add_mep(ModePlan& plan, int i, const Prompt& given, double given_default) {
  const Settings& s = plan.settings;
  switch (s.mep) {
    case MepSource::cards:
      return add_mep_figures(plan, i, kCardFigures);
    case MepSource::cutoff:
      return add_mep_figures(plan, i, kCutoffFigures);
    case MepSource::boiler:
      return add_mep_figures(plan, i, kBoilerFigures);
    case MepSource::given:
      break;
  }
  const std::string_view label = s.cylinders < 2 ? given.label : "Mean effective pressure";
  const std::string column =
      s.cylinders < 2 ? std::string(given.column) : metric(s) ? "mep_bar" : "mep_psi";
  plan.questions.push_back({cylinder_label(s, i, label), Figure::mep, i, given_default, given.unit,
                            given.unit, false, "", cylinder_column(s, i, column), Check::none,
                            true});
}

// A question of the plain dialogue's; the stroke and the speed are common to every cylinder, and
// a cylinder's piston diameter is its bore.
void add_prompt(ModePlan& plan, const Prompt& p, Figure figure, int i, std::string label,
                double default_value, std::string_view before, Check check) {
  const Settings& s = plan.settings;
  const bool asked = figure != Figure::rod || s.acting != Acting::single_acting;
  std::string column(p.column);
  if (s.cylinders > 1 && figure == Figure::bore) column = metric(s) ? "bore_mm" : "bore_in";
  if (figure != Figure::stroke && figure != Figure::strokes) column = cylinder_column(s, i, column);
  plan.questions.push_back({std::move(label), figure, i, default_value, p.unit, p.unit, false,
                            asked ? before : "", column, check, asked});
}

std::string_view rod_line(const Settings& s, bool several) {
  const bool neglected = s.acting == Acting::double_acting;
  if (several) return neglected ? kRodsNeglected : kRodsByTheirSize;
  return neglected ? kRodNeglected : kRodByItsSize;
}

void plan_one_cylinder(ModePlan& plan) {
  const Prompts& p = prompts_for(plan.settings.units);
  add_mep(plan, 0, p[0], p[0].default_value);
  add_prompt(plan, p[1], Figure::stroke, 0, std::string(p[1].label), p[1].default_value, "",
             Check::none);
  add_prompt(plan, p[2], Figure::strokes, 0, std::string(p[2].label), p[2].default_value, "",
             Check::none);
  add_prompt(plan, p[3], Figure::bore, 0, std::string(p[3].label), p[3].default_value, "",
             Check::none);
  add_prompt(plan, p[4], Figure::rod, 0, std::string(p[4].label), p[4].default_value,
             rod_line(plan.settings, false), Check::rod);
}

void plan_cylinders(ModePlan& plan) {
  const Settings& s = plan.settings;
  const Prompts& p = prompts_for(s.units);
  const int m = metric(s) ? 1 : 0;
  add_prompt(plan, p[1], Figure::stroke, 0, "Common stroke", kCommonStrokes[m], "", Check::none);
  add_prompt(plan, p[2], Figure::strokes, 0, std::string(p[2].label), kCommonSpeed, "",
             Check::none);
  for (int i = 0; i < s.cylinders; ++i) {
    add_prompt(plan, p[3], Figure::bore, i, cylinder_label(s, i, p[3].label), kBores[m][i], "",
               Check::none);
    add_mep(plan, i, p[0], kMeps[m][i]);
    add_prompt(plan, p[4], Figure::rod, i, cylinder_label(s, i, "Piston rod diameter"), kRods[m],
               i == 0 ? rod_line(s, true) : "", Check::rod);
  }
}

// A figure in psi or inches, from the unit it was asked in.
double imperial(const Settings& s, double value, std::string_view imperial_unit) {
  if (!metric(s)) return value;
  const Unit* asked = unit_named(imperial_unit == "psi" ? "bar" : "mm");
  return convert(value, *asked, *unit_named(imperial_unit));
}

}  // namespace

CylinderResult work_out_cylinder(const ModePlan& plan, const Answers& answers, int i) {
  const Settings& s = plan.settings;
  auto figure = [&](Figure f) { return answer_of(plan, answers, f, i); };
  CylinderResult c;
  switch (s.mep) {
    case MepSource::cards:
      c.head_mep = card_mep(figure(Figure::spring), figure(Figure::head_area),
                            figure(Figure::head_length));
      c.crank_mep = card_mep(figure(Figure::spring), figure(Figure::crank_area),
                             figure(Figure::crank_length));
      break;
    case MepSource::cutoff:
      c.cutoff = cutoff_mep({figure(Figure::supply), figure(Figure::cutoff),
                             figure(Figure::clearance), figure(Figure::back),
                             figure(Figure::diagram_factor)});
      c.head_mep = c.crank_mep = c.cutoff.estimated;
      break;
    case MepSource::boiler:
      c.head_mep = c.crank_mep = boiler_mep(figure(Figure::boiler), s.boiler_share_pct);
      break;
    case MepSource::given:
      c.head_mep = c.crank_mep = figure(Figure::mep);
      break;
  }
  const double common_stroke = answer_of(plan, answers, Figure::stroke, 0);
  const double common_speed = answer_of(plan, answers, Figure::strokes, 0);
  c.engine = {imperial(s, c.head_mep, "psi"), imperial(s, common_stroke, "in"), common_speed,
              imperial(s, figure(Figure::bore), "in"), imperial(s, figure(Figure::rod), "in")};
  c.w = work_out(c.engine, s.acting, imperial(s, c.crank_mep, "psi"));
  return c;
}

namespace {

double mean_mep(const CylinderResult& c) {
  return c.head_mep == c.crank_mep ? c.head_mep : (c.head_mep + c.crank_mep) / 2;
}

std::string_view pressure_column(const Settings& s) {
  return metric(s) ? "_bar" : "_psi";
}

}  // namespace

std::string named_for(const Settings& settings, int cylinder, std::string_view what) {
  return with_first(cylinder_label(settings, cylinder, what), true);
}

std::string_view pressure_word(const Settings& settings) {
  return metric(settings) ? "bar" : "psi";
}

double in_question_unit(const Question& q, double value, std::string_view reply) {
  return q.absolute ? in_absolute_pressure(value, reply, q.unit)
                    : in_prompt_unit(value, reply, q.unit);
}

bool says_only_its_answer(const Question& q, std::string_view field) {
  if (q.shown_unit == "%") {
    while (!field.empty() && is_blank(field.back())) field.remove_suffix(1);
    if (!field.empty() && field.back() == '%') field.remove_suffix(1);
  }
  return q.absolute ? says_only_its_absolute_pressure(field, q.unit)
                    : says_only_its_number(field, q.unit);
}

bool uses_modes(const Settings& settings) {
  return settings.mep != MepSource::given || settings.cylinders > 1 || settings.driver > 0;
}

ModePlan plan_modes(const Settings& settings) {
  ModePlan plan;
  plan.settings = settings;
  plan.settings.cylinders = std::min(std::max(settings.cylinders, 1), kMaxCylinders);
  if (settings.cylinders > 1) {
    plan_cylinders(plan);
  } else {
    plan_one_cylinder(plan);
  }
  return plan;
}

double answer_of(const ModePlan& plan, const Answers& answers, Figure figure, int cylinder) {
  for (std::size_t i = 0; i < plan.questions.size() && i < answers.size(); ++i) {
    const Question& q = plan.questions[i];
    if (q.figure == figure && q.cylinder == cylinder) return answers[i];
  }
  return 0;
}

std::string_view refusal_of(const ModePlan& plan, const Answers& answers, std::size_t i) {
  const Question& q = plan.questions[i];
  if (q.check == Check::rod && !q.asked) return {};
  return refusal(q.check, answers[i], answer_of(plan, answers, Figure::bore, q.cylinder));
}

ModeResult work_out_modes(const ModePlan& plan, const Answers& answers) {
  const Settings& s = plan.settings;
  ModeResult r;
  for (int i = 0; i < s.cylinders; ++i) {
    r.cylinders.push_back(work_out_cylinder(plan, answers, i));
    r.total_hp += r.cylinders.back().w.hp.total();
  }
  const CylinderResult& high = r.cylinders.front();
  const CylinderResult& low = r.cylinders.back();
  double work = 0;
  for (const CylinderResult& c : r.cylinders) work += mean_mep(c) * c.w.piston_area;
  r.referred_mep = work / low.w.piston_area;
  r.cylinder_ratio = low.w.piston_area / high.w.piston_area;
  if (s.driver > 0) {
    r.driver_in = imperial(s, s.driver, "in");
    const double lbf = tractive_effort(imperial(s, mean_mep(high), "psi"),
                                       high.engine.piston_diameter_in, high.engine.stroke_in,
                                       r.driver_in);
    r.tractive = metric(s) ? lbf * kNewtonsPerPoundForce / 1000 : lbf;
  }
  return r;
}

bool ends_mep_figures(const ModePlan& plan, std::size_t i) {
  if (plan.settings.mep == MepSource::given) return false;
  const Figure last = plan.settings.mep == MepSource::cards    ? Figure::crank_length
                      : plan.settings.mep == MepSource::cutoff ? Figure::diagram_factor
                                                               : Figure::boiler;
  return plan.questions[i].figure == last;
}

std::vector<ResultLine> mep_lines(const ModePlan& plan, const Answers& answers, int i) {
  const Settings& s = plan.settings;
  const CylinderResult c = work_out_cylinder(plan, answers, i);
  const std::string unit(pressure_word(s));
  const std::string column = std::string("mep") + std::string(pressure_column(s));
  switch (s.mep) {
    case MepSource::cards:
      return {{named_for(s, i, "head end mean effective pressure"), c.head_mep, unit,
               cylinder_column(s, i, "head_" + column)},
              {named_for(s, i, "crank end mean effective pressure"), c.crank_mep, unit,
               cylinder_column(s, i, "crank_" + column)}};
    case MepSource::cutoff:
      return {{named_for(s, i, "theoretical mean effective pressure"), c.cutoff.theory, unit, ""},
              {named_for(s, i, "estimated mean effective pressure"), c.cutoff.estimated, unit,
               cylinder_column(s, i, column)}};
    case MepSource::boiler:
      return {{named_for(s, i,
                         "mean effective pressure, " + valio::format(&s.boiler_share_pct, "lf") +
                             " % of the boiler pressure (a rule of thumb)"),
               c.head_mep, unit, cylinder_column(s, i, column)}};
    case MepSource::given:
      break;
  }
  return {};
}

std::vector<ResultLine> final_lines(const ModePlan& plan, const ModeResult& result) {
  return final_lines(plan, result, plan.settings.power);
}

std::vector<ResultLine> final_lines(const ModePlan& plan, const ModeResult& result,
                                    PowerUnit power_unit) {
  Settings s = plan.settings;
  s.power = power_unit;
  const std::string unit(power_word(s.power));
  const std::string power(power_column(s.power));
  std::vector<ResultLine> lines;
  if (s.cylinders < 2) {
    const Horsepower& hp = result.cylinders.front().w.hp;
    lines.push_back({result_label(kPrimaryLabel, s.power), power_in(hp.primary, s.power), unit,
                     "primary_" + power});
    lines.push_back({result_label(kSecondaryLabel, s.power), power_in(hp.secondary, s.power),
                     unit, "secondary_" + power});
  } else {
    for (int i = 0; i < s.cylinders; ++i) {
      const Horsepower& hp = result.cylinders[static_cast<std::size_t>(i)].w.hp;
      lines.push_back({cylinder_label(s, i, unit + " produced"), power_in(hp.total(), s.power),
                       unit, power + "_" + std::to_string(i + 1)});
    }
  }
  lines.push_back({result_label(kTotalLabel, s.power), power_in(result.total_hp, s.power), unit,
                   "total_" + power});
  if (s.efficiency_pct > 0) {
    lines.push_back({brake_label(s),
                     power_in(brake_power(result.total_hp, s.efficiency_pct), s.power), unit,
                     "brake_" + power});
  }
  if (s.cylinders > 1) {
    lines.push_back({"Mean effective pressure referred to the LP cylinder", result.referred_mep,
                     std::string(pressure_word(s)),
                     "referred_mep" + std::string(pressure_column(s))});
    lines.push_back({"Cylinder ratio, LP to HP piston area", result.cylinder_ratio, "", ""});
  }
  if (s.driver > 0) {
    const std::string driver = valio::format(&s.driver, "lf");
    lines.push_back({"Tractive effort on driving wheels of " + driver +
                         (metric(s) ? " mm" : " in"),
                     result.tractive, metric(s) ? "kN" : "lbf",
                     metric(s) ? "tractive_kn" : "tractive_lbf"});
  }
  return lines;
}

}  // namespace steamhp
