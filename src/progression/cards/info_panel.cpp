// The new-level popup: filling and showing it.
#include "progression/cards/info_panel.h"

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/services/log.h"

namespace Velka::Cards {
namespace {

// Fills the popup's labels from one entry of infos and two level numbers, then switches the panel
// object on; OnTutorialStarted switches it off again. ShowPanel tests the index before it touches
// a label, so a rejected call leaves the popup as it was. Each reference is tested before use, so
// a popup without one of its labels still shows the others. Instance is shared by all panels:
// OnCreate or the search in GetInstance sets it, and OnDestroy clears it.
void SetLabel(const platform::Ref<platform::TextLabel>& label, std::string text) {
  if (platform::TextLabel* l = label.get()) l->SetText(std::move(text));
}

}  // namespace

platform::Ref<InfoPanel> InfoPanel::Instance;

void InfoPanel::Info::Describe(platform::Fields& f) {
  f.Field("label", label);
  f.Field("description", description);
}

InfoPanel* InfoPanel::GetInstance() {
  if (!Instance && platform::Engine::HasCurrent()) {
    Instance = platform::Engine::Current().scene().FindObjectOfType<InfoPanel>(true);
  }
  return Instance.get();
}

void InfoPanel::OnCreate() {
  // The first panel keeps the slot; one created while it lives does not replace it.
  if (!Instance) Instance = this;
}

void InfoPanel::OnDestroy() {
  // A panel that never held the slot must not empty it for the one that does.
  if (Instance.get() == this) Instance = nullptr;
}

void InfoPanel::ShowPanel(int i, int from, int to) {
  // With 3 infos, 0 to 2 pass; -1 and 3 are logged.
  if (i < 0 || static_cast<size_t>(i) >= infos.size()) {
    platform::Log::Error(fmt::format("InfoPanel on {}: no entry {} among its {} infos.",
                                     object().name(), i, infos.size()));
    return;
  }
  const Info& info = infos[static_cast<size_t>(i)];
  SetLabel(labelText, info.label);
  SetLabel(descriptionText, info.description);
  SetLabel(levelFromText, fmt::format("等级 {0}", from));
  SetLabel(levelToText, fmt::format("等级 {0}", to));
  if (platform::SceneObject* p = panel.get()) p->SetActive(true);
}

void InfoPanel::OnTutorialStarted() {
  if (platform::SceneObject* p = panel.get()) p->SetActive(false);
}

void InfoPanel::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("infos", infos);
  f.Field("panel", panel);
  f.Field("labelText", labelText);
  f.Field("descriptionText", descriptionText);
  f.Field("levelFromText", levelFromText);
  f.Field("levelToText", levelToText);
  f.Method("OnTutorialStarted", &InfoPanel::OnTutorialStarted);
}

}  // namespace Velka::Cards
