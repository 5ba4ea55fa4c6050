// The card panel: opening and closing, what it shows for a card, and its three controls.
#include "progression/cards/card_panel.h"

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "progression/cards/cards_handler.h"

namespace Velka::Cards {
namespace {

void SetShown(const platform::Ref<platform::SceneObject>& o, bool shown) {
  if (platform::SceneObject* obj = o.get()) obj->SetActive(shown);
}

void SetLabel(const platform::Ref<platform::TextLabel>& label, std::string text) {
  if (platform::TextLabel* l = label.get()) l->SetText(std::move(text));
}

void SetInteractable(const platform::Ref<platform::Button>& button, bool on) {
  if (platform::Button* b = button.get()) b->SetInteractable(on);
}

// Shows one entry and hides none, so callers clear the whole list first. An index beyond the list
// shows nothing.
void ShowAt(const std::vector<platform::Ref<platform::SceneObject>>& list, size_t i) {
  if (i < list.size()) SetShown(list[i], true);
}

}  // namespace

platform::Ref<CardPanel> CardPanel::Instance;

CardPanel* CardPanel::GetInstance() {
  // The scene is searched only while no panel is remembered, and only when an engine is running;
  // otherwise the result is nullptr.
  if (!Instance && platform::Engine::HasCurrent()) {
    Instance = platform::Engine::Current().scene().FindObjectOfType<CardPanel>(false);
  }
  return Instance.get();
}

void CardPanel::OnCreate() {
  // The first panel created keeps the role; a later one does not replace it.
  if (!Instance) Instance = this;
}

void CardPanel::OnDestroy() {
  // Only the remembered panel clears the reference, so destroying a second one leaves the first
  // reachable.
  if (Instance.get() == this) Instance = nullptr;
}

CardsHandler* CardPanel::Handler() const {
  if (CardsHandler* h = _cardsHandler.get()) return h;
  return CardsHandler::GetInstance();
}

// The collection is stored before UpdateUI, which picks its table through Handler(). The contents
// are filled in before the frame is shown, so the previous card does not appear for a moment.
void CardPanel::ShowPanel(Card* card, CardsHandler* cardsHandler) {
  if (!card || CardsHandler::IsEquipping) return;
  isActive_ = true;
  _card = card;
  _cardsHandler = cardsHandler;
  UpdateUI();
  // Opening stops a close still under way, which would hide the frame again.
  StopRoutine(panelRoutine_);
  SetShown(frame, true);
  if (platform::Animator* a = anim.get()) a->SetTrigger("show");
}

platform::Routine CardPanel::CloseEnum() {
  if (platform::Animator* a = anim.get()) a->SetTrigger("hide");
  // The frame stays active during this wait so that the "hide" animation has something to play on.
  co_await platform::RealSeconds(kCloseSeconds);
  SetShown(frame, false);
}

// Stopping the earlier close first leaves at most one pending, so a repeated close restarts the
// wait. IsActive turns false at once, although the frame stays visible until CloseEnum has
// finished.
void CardPanel::StartClosing() {
  StopRoutine(panelRoutine_);
  panelRoutine_ = StartRoutine(CloseEnum());
  // An inactive panel object runs no routine; it must still close.
  if (!panelRoutine_) SetShown(frame, false);
  isActive_ = false;
}

void CardPanel::Close() { StartClosing(); }

void CardPanel::CloseButton() { StartClosing(); }

void CardPanel::UpdateUI() {
  if (!_card) return;
  const Card& card = *_card;
  const CardsHandler* handler = Handler();

  // Set only switches rows on, so every row is hidden first. Two separate passes also keep a later
  // row's Hide from undoing an earlier row's Set if both use the same object.
  for (Stat& row : stats) row.Hide();
  for (Stat& row : stats) row.Set(card);

  if (platform::Image* i = icon.get()) i->SetSprite(card.Icon());
  // Every background goes off here, and the one for the card's rarity comes back near the end
  // through ShowAt.
  for (const auto& bg : iconBGs) SetShown(bg, false);
  for (const auto& bg : nameBGs) SetShown(bg, false);

  const bool ready =
      handler ? card.IsReadyToUpgrade(handler->neededCardCountsPerRarity) : card.IsReadyToUpgrade();
  if (!card.IsLocked()) {
    SetShown(upgradeHolder, true);
    const int need = handler ? handler->GetNeededCard(card)
                             : card.NeededCount(CardsHandler::DefaultNeededCardCounts());
    // A need of 0 comes from an empty table or row, or from an entry of 0. It would divide by zero
    // below, so both holders and the label are cleared instead.
    if (need != 0) {
      SetLabel(upgradeCardCountText, fmt::format("{0}/{1}", card.CardCount(), need));
      SetShown(upgradeNormalHolder, !ready);
      SetShown(upgradeFullHolder, ready);
      if (!ready) {
        if (platform::Slider* s = upgradeCardSlider.get()) {
          // Only a card that is not ready moves the slider: 3 copies of 4 give 0.75. A ready card
          // shows upgradeFullHolder instead.
          s->SetValue(static_cast<float>(card.CardCount()) / static_cast<float>(need));
        }
      }
    } else {
      SetShown(upgradeNormalHolder, false);
      SetShown(upgradeFullHolder, false);
      SetLabel(upgradeCardCountText, "");
    }
    // IsThereSpace counts unlocked slots whether or not they hold a card, so the button stays
    // usable when every open slot is filled.
    SetInteractable(equipButton, handler && handler->IsThereSpace());
  } else {
    SetInteractable(equipButton, false);
    SetShown(upgradeHolder, false);
  }

  // The two buttons exclude each other: an equipped card offers only unequipping, any other card
  // only equipping.
  if (platform::Button* b = equipButton.get()) b->object().SetActive(!card.IsEquipped);
  SetShown(unequipButton, card.IsEquipped);
  SetInteractable(enhanceButton, ready);

  const auto rarity = static_cast<size_t>(card.Rarity());
  ShowAt(iconBGs, rarity);
  ShowAt(nameBGs, rarity);
  SetLabel(nameText, card.Name());
  SetLabel(descriptionText, card.Description());
  SetLabel(levelText, fmt::format("{0}", card.Level() + 1));
}

// LevelUp checks the copies itself and changes the catalogue's card directly. With a collection,
// its own table decides the cost and the change event follows the level change, so the stored data
// holds the new level. Without one, the card still changes but nothing is stored here. The panel
// refreshes last to show the new level and cost.
void CardPanel::Enhance() {
  if (!_card) return;
  CardsHandler* handler = Handler();
  if (handler) {
    _card->LevelUp(handler->neededCardCountsPerRarity);
    handler->UpdateUI();
  } else {
    _card->LevelUp();
  }
  if (platform::ParticleEffect* fx = upgradeFX.get()) fx->Play();
  // The collection stores itself on this event.
  if (handler) handler->RaiseCardChanged();
  UpdateUI();
}

void CardPanel::Equip() {
  // This only starts the choice; the card reaches a slot later, once one is tapped. The panel
  // closes without waiting for that.
  if (CardsHandler* handler = Handler()) handler->EquipItem(_card);
  StartClosing();
}

void CardPanel::Unequip() {
  // The collection finds the slot by card id and raises its change event, which stores the emptied
  // slot.
  if (CardsHandler* handler = Handler()) handler->UnquipItem(_card);
  StartClosing();
}

void CardPanel::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("stats", stats);
  f.Field("nameText", nameText);
  f.Field("descriptionText", descriptionText);
  f.Field("levelText", levelText);
  f.Field("icon", icon);
  f.Field("iconBGs", iconBGs);
  f.Field("nameBGs", nameBGs);
  f.Field("equipButton", equipButton);
  f.Field("unequipButton", unequipButton);
  f.Field("enhanceButton", enhanceButton);
  f.Field("anim", anim);
  f.Field("upgradeCardCountText", upgradeCardCountText);
  f.Field("upgradeCardSlider", upgradeCardSlider);
  f.Field("upgradeFullHolder", upgradeFullHolder);
  f.Field("upgradeNormalHolder", upgradeNormalHolder);
  f.Field("upgradeHolder", upgradeHolder);
  f.Field("frame", frame);
  f.Field("upgradeFX", upgradeFX);
  // These methods are registered by name, so renaming a string here also means changing whatever
  // refers to it. Close and CloseButton are separate names for the same action.
  f.Method("Enhance", &CardPanel::Enhance);
  f.Method("Equip", &CardPanel::Equip);
  f.Method("Unequip", &CardPanel::Unequip);
  f.Method("CloseButton", &CardPanel::CloseButton);
  f.Method("Close", &CardPanel::Close);
}

}  // namespace Velka::Cards
