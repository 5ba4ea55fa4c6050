// A stat shop row's view: filling the labels, the buyable state and the purchase effects.
#include "progression/stats/stat_ui.h"

#include "helpers/number_extensions.h"
#include "platform/services/log.h"
#include "progression/currencies/currencies_handler.h"
#include "progression/stats/stats_handler.h"

namespace Velka::Stats {
namespace {

void SetShown(const platform::Ref<platform::SceneObject>& o, bool shown) {
  if (platform::SceneObject* obj = o.get()) obj->SetActive(shown);
}

void SetLabel(const platform::Ref<platform::TextLabel>& label, std::string text) {
  if (platform::TextLabel* l = label.get()) l->SetText(std::move(text));
}

}  // namespace

void StatUI::OnCreate() {
  // The listener holds a Ref and tests it on each click, so a click arriving after the view is
  // gone does nothing.
  platform::Ref<StatUI> self(this);
  auto buy = [self] {
    if (self) self->Buy();
  };
  // The plain button takes precedence and the hold button is bound only without one.
  // SetInteractable must test them in the same order, or it would switch a control that does not
  // buy.
  if (platform::Button* b = buyButton.get()) {
    b->AddListener(buy);
  } else if (HoldButton* h = holdButton.get()) {
    h->onClick.push_back(buy);
  }
}

void StatUI::Init(Stat* shown) {
  stat = shown;
  // With a null stat the labels keep their current content, and UpdateUI then skips the level and
  // the maxed-out mark but still shows the price.
  if (!stat) return;
  if (platform::Image* i = icon.get()) i->SetSprite(stat->Icon());
  SetLabel(nameText, stat->Name());
  SetLabel(descriptionText, stat->Description());
}

void StatUI::UpdateUI(int64_t price, bool canBuy) {
  if (stat) {
    SetShown(levelMaxedOut, stat->Level() >= stat->MaxLevel());
    // Stored levels count from 0, so level 0 reads as 1. Widening before the addition keeps the
    // largest int from overflowing.
    SetLabel(levelText, "等级 " + std::to_string(static_cast<long long>(stat->Level()) + 1));
  }
  SetLabel(priceText, Helpers::NumberExtensions::ToUnitString(price));

  const StatsHandler* stats = StatsHandler::GetInstance();
  const CurrenciesHandler* money = CurrenciesHandler::GetInstance();
  // The null tests come first so that a missing handler makes the row unbuyable instead of being
  // dereferenced.
  const bool buyable = canBuy && stats && money && money->CanBuy(price, stats->BuyCurrencyType());
  SetInteractable(buyable);
  SetShown(cover, !buyable);
}

void StatUI::SetFromToTexts(const std::string& fromText, const std::string& toText) {
  SetLabel(from, fromText);
  SetLabel(to, toText);
}

void StatUI::SetInteractable(bool interactable) {
  if (platform::Button* b = buyButton.get()) {
    b->SetInteractable(interactable);
  } else if (HoldButton* h = holdButton.get()) {
    // This also ends a hold in progress: the repeat routine checks the flag before every further
    // click, so clearing it during a purchase stops the next one.
    h->buttonValues.SetInteractable(interactable);
  } else {
    platform::Log::Error("No button found.");
  }
}

// The view neither checks the price nor touches the balance; the subscribed StatUnit::Buy does
// both.
void StatUI::Buy() {
  // By index: a subscriber may add another while the list runs.
  for (size_t i = 0; i < onPurchased.size(); ++i) {
    auto call = onPurchased[i];
    call();
  }
}

// StatUnit::Buy calls this once its checks have passed, so a refused purchase plays nothing.
void StatUI::OnPurchasedSucceeded() {
  for (const auto& fx : onPurchaseFXs) {
    if (platform::ParticleEffect* p = fx.get()) p->Play();
  }
  for (const auto& anim : onPurchaseAnimators) {
    if (platform::Animator* a = anim.get()) a->SetTrigger(kPurchaseTrigger);
  }
}

// stat and onPurchased are left out because they are filled at run time, by Init and by the row's
// subscription.
void StatUI::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("levelMaxedOut", levelMaxedOut);
  f.Field("icon", icon);
  f.Field("nameText", nameText);
  f.Field("descriptionText", descriptionText);
  f.Field("levelText", levelText);
  f.Field("priceText", priceText);
  f.Field("from", from);
  f.Field("to", to);
  f.Field("cover", cover);
  f.Field("buyButton", buyButton);
  f.Field("holdButton", holdButton);
  f.Field("onPurchaseFXs", onPurchaseFXs);
  f.Field("onPurchaseAnimators", onPurchaseAnimators);
  f.Method("Buy", &StatUI::Buy);
}

}  // namespace Velka::Stats
