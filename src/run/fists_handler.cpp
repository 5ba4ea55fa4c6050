// The fist table lookup, the year display and the Power effect that carries the fist's rank.
#include "run/fists_handler.h"

#include <algorithm>
#include <string>

#include "platform/core/fields.h"
#include "platform/services/log.h"
#include "progression/stats/stats_handler.h"

namespace {

// The Power effect moves by the rank difference; without a stat owner there is nothing to move.
void AddPowerEffect(float effect, const std::string& owner) {
  if (Velka::Stats::StatsHandler* stats = Velka::Stats::StatsHandler::GetInstance()) {
    stats->SetTempEffect(StatTypes::Power, effect, false);
  } else if (effect != 0.0f) {
    // A zero effect stays silent, so a level without a StatsHandler logs nothing as long as the
    // fist is of rank 0.
    platform::Log::Error("FistsHandler on '" + owner +
                         "': no StatsHandler in the level; the fist adds no power.");
  }
}

}  // namespace

void FistsHandler::Fist::SetActive(bool active) { Show(fist, active); }

void FistsHandler::Fist::Describe(platform::Fields& f) {
  f.Field("fist", fist);
  f.Field("year", year);
  f.Field("value", value);
}

// Stops at the first row above the year, so rows out of ascending order would hide those behind
// them. With rows at 0, 100 and 200, year 150 gives 1, year 250 gives 2 and year -5 gives 0.
int FistsHandler::FistIndex(int year) const {
  int index = 0;
  for (size_t i = 0; i < fistData.size(); ++i) {
    if (fistData[i].year > year) break;
    index = static_cast<int>(i);
  }
  return index;
}

void FistsHandler::SetFist(int year, bool fromStart) {
  // FistIndex returns 0 for an empty table too, so this return is what keeps the fistData[at]
  // reads below within bounds.
  if (fistData.empty()) {
    platform::Log::Error("FistsHandler on '" + object().name() + "': the fist table is empty.");
    return;
  }
  if (currentYear < year && !fromStart) {
    // Subscribers run while currentYear still holds the old year. They must not add to or remove
    // from OnYearRaised, as that would invalidate this loop's iterators.
    for (const auto& action : OnYearRaised) action();
  }
  // The old rank is derived from currentYear, not stored, so it has to be taken and withdrawn
  // before currentYear is overwritten. Going from rank 2 to rank 3 sends -2 here and +3 at the
  // end, a net change of 1.
  const int old = FistIndex(currentYear);
  AddPowerEffect(static_cast<float>(-old), object().name());

  currentYear = year;
  Write(yearText, "年份 " + std::to_string(year));

  // Models are hidden through the table but shown through fists, so both lists must refer to the
  // same objects in the same order.
  for (Fist& entry : fistData) entry.SetActive(false);
  const int index = FistIndex(year);
  if (index != old || fromStart) ShowIcons(index);
  if (static_cast<size_t>(index) < fists.size()) Show(fists[static_cast<size_t>(index)], true);
  MatchGlove(index);

  // The next fist is bounded by the models list too, as the table and the list go together.
  const size_t at = static_cast<size_t>(index);
  // With 5 rows and 3 models lastModel is 2: rank 1 looks ahead to row 2, and rank 2 has itself as
  // next. The outer max keeps a rank beyond the models, such as 4, from pointing back to a lower
  // row.
  const size_t lastModel =
      fists.empty() ? fistData.size() - 1 : std::min(fists.size(), fistData.size()) - 1;
  const size_t nextIndex = std::max(at, std::min(at + 1, lastModel));
  const int current = fistData[at].year;
  const int next = fistData[nextIndex].year;
  Write(currentYearText, std::to_string(current));
  Write(nextYearText, std::to_string(next));

  if (yearSlider) {
    const float span = static_cast<float>(next - current);
    // Between fists of 100 and 200, year 150 gives 0.5. A zero span means there is no further
    // fist: the slider shows full and the division by zero is avoided.
    yearSlider->SetValue(span == 0.0f ? 1.0f : static_cast<float>(currentYear - current) / span);
  }
  AddPowerEffect(static_cast<float>(index), object().name());
}

void FistsHandler::MatchGlove(int index) {
  platform::Renderer* glove = leftGlove.get();
  // The table may be longer than the models list; for such a rank the glove keeps its last colour
  // and size.
  if (!glove || static_cast<size_t>(index) >= fists.size()) return;
  platform::SceneObject* model = fists[static_cast<size_t>(index)].get();
  auto* shown = model ? model->GetComponent<platform::Renderer>() : nullptr;
  if (shown && shown->materialCount()) glove->material().color = shown->materials()[0]->color;
  // The stronger fists are bigger gloves: the pair stays one size.
  if (model) glove->transform().SetLocalScale(model->transform().localScale());
}

void FistsHandler::ShowIcons(int index) {
  for (size_t i = 0; i < rightFistIcons.size(); ++i) {
    Show(rightFistIcons[i], false);
    if (i < leftFistIcons.size()) Show(leftFistIcons[i], false);
  }
  const size_t at = static_cast<size_t>(index);
  if (at < leftFistIcons.size()) Show(leftFistIcons[at], true);
  // The right icon previews the next rank while the left shows the current one: index 1 lights
  // left 1 and right 2. At the top the right stays on its last icon.
  if (!rightFistIcons.empty())
    Show(rightFistIcons[std::min(at + 1, rightFistIcons.size() - 1)], true);
}

void FistsHandler::Show(const platform::Ref<platform::SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}

void FistsHandler::Write(const platform::Ref<platform::TextLabel>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

void FistsHandler::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("fists", fists);
  f.Field("fistData", fistData);
  f.Field("leftGlove", leftGlove);
  f.Field("yearText", yearText);
  f.Field("currentYearText", currentYearText);
  f.Field("nextYearText", nextYearText);
  f.Field("yearSlider", yearSlider);
  f.Field("leftFistIcons", leftFistIcons);
  f.Field("rightFistIcons", rightFistIcons);
  f.Field("currentYear", currentYear);
}
