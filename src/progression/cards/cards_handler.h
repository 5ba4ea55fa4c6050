// The card collection of a level: the catalogue's progress, the two pack offers, the pack level
// that moves draws toward rarer cards, the bought-card panel's reveal, and the equip slots. It
// stores the whole collection on every change (OnCardChanged). A pack is paid and its drawn cards
// are stored in one step, inside Purchase; the pack-opening routine only reveals them, so leaving
// the level or a crash during the reveal loses nothing.
// It makes one tile per catalogue card from cardTemplate, refreshes them with the slots, makes the
// bought-card panel's tiles as the reveal shows them, opens the card panel for a tapped slot and
// the info panel when the pack level rises; the action lists below tell anyone else.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/asset_ref.h"
#include "platform/core/component.h"
#include "platform/core/easing_curve.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/particle_effect.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "progression/cards/card.h"
#include "progression/cards/card_behaviour.h"
#include "progression/cards/card_db.h"
#include "progression/cards/equip_slot.h"
#include "progression/stored_state/currency_types.h"
#include "progression/stored_state/serialized_array.h"

namespace Velka::Cards {

class CardsHandler : public platform::Component {
 public:
  using EquipSlot = Velka::Cards::EquipSlot;
  using Actions = std::vector<std::function<void()>>;

  static constexpr float kPanelOpenSeconds = 0.1f;  // real time, all of the reveal's waits
  static constexpr float kRevealStepSeconds = 0.05f;
  static constexpr float kPanelCloseSeconds = 0.125f;
  static constexpr float kPanelHideSeconds = 0.1f;
  static constexpr int kLevelInfoEntry = 1;  // the info panel's entry for a new pack level

  /// The default copies needed per rarity and card level, and bought cards per pack level.
  static Card::NeededTable DefaultNeededCardCounts();
  static std::vector<int> DefaultBuyUpgradeNeededCardCount();

  CardsHandler();

  /// The current collection; tests false once its level is gone.
  static platform::Ref<CardsHandler> _instance;
  /// _instance, or else the first active CardsHandler of the loaded scene (then remembered);
  /// nullptr when there is none.
  static CardsHandler* GetInstance();
  /// True while an equip choice waits for a slot (the card panel refuses to open meanwhile).
  static bool IsEquipping;

  // ---- Card levels (on neededCardCountsPerRarity) ----
  int GetNeededCard(const Card& card) const { return card.NeededCount(neededCardCountsPerRarity); }
  bool IsCardMaxedOut(const Card& card) const { return card.IsMaxedOut(neededCardCountsPerRarity); }

  // ---- Pack level ----
  /// Bought cards the current pack level needs to rise.
  int GetNeededCardCount() const;
  /// The level at which `card` is maxed out (the length of its rarity's row).
  int TopCardLevel(const Card& card) const;
  /// Most spare copies a card or the pack counter is read with from the store: far above any
  /// need, far below where adding to it could overflow.
  static constexpr int kMostCardCopies = 1'000'000'000;
  bool IsPackLevelMaxedOut() const;
  /// (countForward + boughtCardCounter) / the needed pack count.
  float CardPosition(int countForward) const;
  /// The catalogue index a draw gives now (one random number).
  int GetRandomCardIndex() const;

  // ---- Catalogue and slots ----
  /// Catalogue card i; nullptr outside the catalogue.
  Card* GetCard(int i) const;
  /// The slots' cards in slot order (nullptr for an empty slot).
  std::vector<Card*> GetEquippedCards() const;
  bool IsEquippedSlotFull(int i) const;
  /// Some slot is unlocked.
  bool IsThereSpace() const;
  /// Some unlocked slot is empty and some owned card is not equipped.
  bool IsRemindable() const;
  void TriggerSlotRemind();
  void CheckUnlockedSlots();

  // ---- Screens ----
  void UpdateUI();
  void UpdatePurchaseUI();

  // ---- Controls ----
  /// Buys offer 1 (id 0) or offer 2 (any other id): takes the coins, draws the cards, adds them
  /// with the pack counter and level, stores it all, then starts the reveal. Does nothing when
  /// the price cannot be paid.
  void Purchase(int id);
  void CloseBoughtCardPanel();
  /// Starts the equip choice for `card` (the card panel's equip control).
  void EquipItem(Card* card);
  /// Empties the first slot holding `card`.
  void UnquipItem(Card* card);
  /// A slot was tapped: chooses it during an equip choice, else asks to show its card.
  void EquippedItemSlot(int i);
  /// Asks to show slot `index`'s card in the card panel, locked or not.
  void SlotButton(int index);
  void InterruptEquipping();
  /// One more copy of each card (repeats count).
  void AddCard(const std::vector<Card*>& drawn);
  /// Scrolls the card list to the top and moves tile `index` to the first place in it.
  void OnCardPurchased(int index);
  void Save();
  void Load();

  /// Raises OnCardChanged (the slots call it for every equipment change).
  void RaiseCardChanged();

  // ---- What the views read ----
  /// The cards of the pack being revealed, in draw order.
  const std::vector<Card*>& DrawnCards() const { return drawnCards_; }
  /// How many of them the reveal has shown so far.
  int RevealedCount() const { return revealedCount_; }
  /// The card the card panel was last asked to show.
  Card* PanelCard() const { return panelCard_; }

  void Describe(platform::Fields& f) override;
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

  Card::NeededTable neededCardCountsPerRarity;
  std::vector<int> buyUpgradeNeeededCardCount;
  platform::DataRef<CardDB> cards;
  /// One card tile (a prefab whose root holds a CardBehaviour).
  platform::PrefabRef cardTemplate;
  platform::Ref<platform::Transform> spawnedCardHolderOnUI;
  platform::Ref<platform::Transform> boughtCardHolder;
  float randomRange = 0.0f;
  platform::EasingCurve randomCurve;
  platform::Ref<platform::Animator> cardBuyAnim;
  platform::Ref<platform::SceneObject> boughtCardPanel;
  platform::Ref<platform::SceneObject> boughtCardButton;
  platform::Ref<platform::ParticleEffect> boughtCardPanelLevelUpFx;
  platform::Ref<platform::Slider> boughtCardPanelSlider;
  platform::Ref<platform::TextLabel> boughtCardPanelText;
  platform::Ref<platform::TextLabel> boughtCardLevelText;
  platform::Ref<platform::TextLabel> levelText;
  platform::Ref<platform::TextLabel> boughtCardCounterText;
  platform::Ref<platform::Slider> boughtCardCounterSlider;
  float maxBoughtCardPosition = 1.0f;
  std::vector<EquipSlot> equipSlots;
  platform::Ref<platform::Image> equippingCardImage;
  platform::Ref<platform::SceneObject> equippingCardHolder;
  platform::Ref<platform::ScrollView> cardsScrollBar;
  /// Raised after every change to cards or slots; stores the collection.
  Actions OnCardChanged;
  float boughtCardPosition = 0.0f;
  int boughtCardCounter = 0;
  int boughtCardLevel = 0;
  /// One tile per catalogue card, index = card id; made on the first frame.
  std::vector<platform::Ref<CardBehaviour>> spawnedCards;
  bool boughtCardPanelActive = false;
  Card* equippedCard = nullptr;  // a catalogue card
  int equippedSlotIndex = 0;
  CurrencyTypes buyCurrencyType = CurrencyTypes::Coins;
  int buyAmount1 = 1;
  int buyAmount2 = 10;
  int64_t buyPrice1 = 0;
  int64_t buyPrice2 = 0;
  platform::Ref<platform::TextLabel> priceText1;
  platform::Ref<platform::TextLabel> priceText2;
  platform::Ref<platform::Button> purchaseButton1;
  platform::Ref<platform::Button> purchaseButton2;
  platform::Ref<platform::SceneObject> purchaseCover1;
  platform::Ref<platform::SceneObject> purchaseCover2;

  /// Raised as each drawn card appears in the bought-card panel (the newest is
  /// DrawnCards()[RevealedCount() - 1]).
  Actions OnCardRevealed;
  /// Raised at the end of a reveal whose pack raised the pack level (the info panel shows
  /// boughtCardLevel to boughtCardLevel + 1).
  Actions OnPackLevelRaised;
  /// Raised when the card panel should open on PanelCard().
  Actions OnCardPanelRequested;

 private:
  /// What the reveal shows, read before the purchase changes anything.
  struct RevealStart {
    float oldSlider = 0.0f;
    float newSlider = 0.0f;
    int startCounter = 0;
    int neededCount = 0;
    bool maxedOut = false;
    bool levelRose = false;
  };

  /// A new tile from cardTemplate under `parent`, showing `card`; nullptr without a template
  /// (or when the template's root has no CardBehaviour, which is logged).
  CardBehaviour* MakeTile(Card* card, platform::Transform* parent);
  void RecomputePosition();
  /// The pack level rises once: the counter pays the old level's need.
  void UpdateLevel();
  platform::Routine BuyCardsEnum(RevealStart start);
  platform::Routine EquipEnum();
  static void Raise(const Actions& actions);
  static void SetShown(const platform::Ref<platform::SceneObject>& o, bool shown);

  platform::RoutineHandle buyRoutine_;
  platform::RoutineHandle equipRoutine_;
  std::vector<Card*> drawnCards_;
  int revealedCount_ = 0;
  Card* panelCard_ = nullptr;
  bool loaded_ = false;  // Save refuses to write before Load has read the store
};

}  // namespace Velka::Cards
