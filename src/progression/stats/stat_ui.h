// The view of one stat shop row: icon, name, description, level, price, the effect value now and
// after the next purchase, the buy control (a button or a HoldButton) and the purchase effects.
// Its StatsHandler::StatUnit fills it and subscribes its purchase to onPurchased; on creation
// the view binds Buy to whichever buy control it has, so data files leave the control's click
// unbound.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/render/particle_effect.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "progression/stats/hold_button.h"
#include "progression/stats/stat.h"

namespace Velka::Stats {

class StatUI : public platform::Component {
 public:
  /// The trigger each of onPurchaseAnimators receives on a purchase.
  static constexpr std::string_view kPurchaseTrigger = "purchase";

  /// Remembers the stat (the table's record, which outlives the view) and shows its icon, name
  /// and description.
  void Init(Stat* shown);
  /// Shows the maxed-out mark, the level (counted from 1) and the price, and makes the control
  /// interactable only when `canBuy` and the balance covers `price`; the cover shows otherwise.
  void UpdateUI(int64_t price, bool canBuy);
  void SetFromToTexts(const std::string& fromText, const std::string& toText);
  /// Switches the buy button, else the hold button; with neither, logs "No button found.".
  void SetInteractable(bool interactable);
  /// Raises onPurchased (what the buy control does).
  void Buy();
  /// Plays every purchase effect, then triggers "purchase" on every purchase animator.
  void OnPurchasedSucceeded();

  Stat* GetStat() const { return stat; }

  void Describe(platform::Fields& f) override;
  void OnCreate() override;

  platform::Ref<platform::SceneObject> levelMaxedOut;
  platform::Ref<platform::Image> icon;
  platform::Ref<platform::TextLabel> nameText;
  platform::Ref<platform::TextLabel> descriptionText;
  platform::Ref<platform::TextLabel> levelText;
  platform::Ref<platform::TextLabel> priceText;
  platform::Ref<platform::TextLabel> from;
  platform::Ref<platform::TextLabel> to;
  platform::Ref<platform::SceneObject> cover;
  platform::Ref<platform::Button> buyButton;
  platform::Ref<HoldButton> holdButton;
  std::vector<platform::Ref<platform::ParticleEffect>> onPurchaseFXs;
  std::vector<platform::Ref<platform::Animator>> onPurchaseAnimators;
  /// Raised when the buy control is used; the row's Buy subscribes to it.
  std::vector<std::function<void()>> onPurchased;
  Stat* stat = nullptr;  // the stat shown; set by Init
};

}  // namespace Velka::Stats
