/*
 * Ends subscriptions through the link shared with the dataset: clearing its observer stops
 * notifications at once, and clearing its dataset pointer leaves the handle inert.
 */
#include "data/DataSetSubscription.h"

#include "data/DataSet.h"

namespace pdvconf {

TDataSetSubscription::~TDataSetSubscription() {
  Reset();
}

TDataSetSubscription& TDataSetSubscription::operator=(TDataSetSubscription&& other) noexcept {
  if (this != &other) {
    Reset();
    FLink = std::move(other.FLink);
  }
  return *this;
}

void TDataSetSubscription::Reset() noexcept {
  if (!FLink) return;
  // Cleared before Unsubscribe, so the link no longer names an observer even while the dataset is
  // still notifying.
  FLink->Observer = nullptr;
  if (FLink->DataSet) FLink->DataSet->Unsubscribe(*FLink);
  FLink->DataSet = nullptr;
  FLink.reset();
}

bool TDataSetSubscription::Active() const noexcept {
  return FLink && FLink->Observer && FLink->DataSet;
}

}  // namespace pdvconf
