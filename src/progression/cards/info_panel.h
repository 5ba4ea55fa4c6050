// The popup that announces a new level: a label and a description from its authored entries,
// and the level before and after. The collection shows it when the pack level rises; a control
// authored on the popup closes it.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text_label.h"

namespace Velka::Cards {

class InfoPanel : public platform::Component {
 public:
  /// One announcement's texts.
  struct Info {
    std::string label;
    std::string description;
    void Describe(platform::Fields& f);
  };

  /// The popup; tests false once its level is gone.
  static platform::Ref<InfoPanel> Instance;
  /// Instance, or else the first InfoPanel of the loaded scene, inactive ones included (then
  /// remembered); nullptr when there is none.
  static InfoPanel* GetInstance();

  /// Shows entry `i` with "等级 from" and "等级 to". An entry outside `infos` is logged and
  /// shows nothing.
  void ShowPanel(int i, int from, int to);
  /// Hides the popup (a tutorial takes the screen).
  void OnTutorialStarted();

  void Describe(platform::Fields& f) override;
  void OnCreate() override;
  void OnDestroy() override;

  std::vector<Info> infos;
  platform::Ref<platform::SceneObject> panel;
  platform::Ref<platform::TextLabel> labelText;
  platform::Ref<platform::TextLabel> descriptionText;
  platform::Ref<platform::TextLabel> levelFromText;
  platform::Ref<platform::TextLabel> levelToText;
};

}  // namespace Velka::Cards
