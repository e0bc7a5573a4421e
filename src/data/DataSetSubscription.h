#pragma once
// The handle of one observer's subscription to a dataset. Destroying or
// resetting it ends the subscription; when the dataset goes first, the handle
// simply becomes inert. Either side may go away first without dangling.

#include <memory>

namespace pdvconf {

class TDataSet;
class IDataSetObserver;

class TDataSetSubscription {
 public:
  TDataSetSubscription() = default;
  ~TDataSetSubscription();
  TDataSetSubscription(TDataSetSubscription&& other) noexcept = default;
  TDataSetSubscription& operator=(TDataSetSubscription&& other) noexcept;
  TDataSetSubscription(const TDataSetSubscription&) = delete;
  TDataSetSubscription& operator=(const TDataSetSubscription&) = delete;

  /// Ends the subscription now; the observer gets no further notification,
  /// not even from a notification already under way.
  void Reset() noexcept;
  /// True while the observer is subscribed and the dataset exists.
  bool Active() const noexcept;

  /// Shared by the handle and the dataset; internal to both.
  struct TLink {
    TDataSet* DataSet = nullptr;
    IDataSetObserver* Observer = nullptr;
  };

 private:
  friend class TDataSet;
  explicit TDataSetSubscription(std::shared_ptr<TLink> link) : FLink(std::move(link)) {}

  std::shared_ptr<TLink> FLink;
};

}  // namespace pdvconf
