// A pickup's load and its collection.
#include "progression/currencies/currency_3d.h"

#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/log.h"
#include "progression/currencies/currencies_handler.h"

// Loads a pickup with a currency and amount, and later hands that load to the handler as an icon
// burst. Set stores the values before it looks for a collider, so a pickup that cannot be pushed
// still carries its amount. GetTaken looks for the handler first, so a failed call changes
// nothing.
void Currency3D::Set(CurrencyTypes currencyType, int64_t currencyAmount, glm::vec3 startForce,
                     glm::vec3 startTorque) {
  type = currencyType;
  amount = currencyAmount;
  if (!coll) return;
  if (platform::Rigidbody* body = coll->attachedRigidbody()) {
    body->AddForce(startForce);
    body->AddTorque(startTorque);
  }
}

void Currency3D::GetTaken() {
  CurrenciesHandler* handler = CurrenciesHandler::GetInstance();
  if (!handler) {
    platform::Log::Error("Currency3D '" + object().name() +
                         "': no CurrenciesHandler in the level to take it; it stays.");
    return;
  }
  // Off before the burst, so that another touch before the object is destroyed does not collect it
  // again.
  if (coll) coll->SetEnabled(false);
  // The flights run on the handler, so they outlive this pickup.
  handler->Spawn2DCurrency(amount, type, transform().position(), false, false);
  object().scene().Destroy(object());
}

void Currency3D::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("coll", coll);
  f.Field("type", type);
  f.Field("amount", amount);
  f.Method("GetTaken", &Currency3D::GetTaken);
}
