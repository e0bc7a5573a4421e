#pragma once
// The root of the scale component: an owner, a name and the design-time
// "About" entry of the suite's components. Ownership itself is C++'s: whoever
// creates a component holds it; Owner only says on whose behalf it lives.

#include <cstdint>
#include <string>

namespace pdvconf {

enum TAboutInfo : std::uint8_t { aiAbout = 0 };

class TBaseComponent {
 public:
  explicit TBaseComponent(TBaseComponent* owner = nullptr) : FOwner(owner) {}
  virtual ~TBaseComponent() = default;
  TBaseComponent(const TBaseComponent&) = delete;
  TBaseComponent& operator=(const TBaseComponent&) = delete;

  TBaseComponent* Owner() const { return FOwner; }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& value) { FName = value; }
  /// A design-time entry with one value and no behaviour; never stored.
  TAboutInfo About() const { return aiAbout; }
  void SetAbout(TAboutInfo) {}

 private:
  TBaseComponent* FOwner;
  std::string FName;
};

}  // namespace pdvconf
