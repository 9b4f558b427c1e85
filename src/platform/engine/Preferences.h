#pragma once
// The key-value store that keeps the player's progress: ints and strings.
// Reads of absent keys give 0 or the empty string. Writes are visible at once.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace rh {

class Preferences {
 public:
  virtual ~Preferences() = default;
  virtual bool hasKey(const std::string& key) const = 0;
  virtual int getInt(const std::string& key, int fallback = 0) const = 0;
  virtual std::string getString(const std::string& key, const std::string& fallback = "") const = 0;
  virtual void setInt(const std::string& key, int value) = 0;
  virtual void setString(const std::string& key, const std::string& value) = 0;
  virtual void deleteKey(const std::string& key) = 0;
  virtual std::vector<std::string> keys() const = 0;

  // The writes made inside `writes` are stored together: a crash or a kill
  // leaves all of them or none. Calls may nest; the outermost one stores.
  virtual void writeTogether(const std::function<void()>& writes) { writes(); }
  // Another chance for writes a busy file refused earlier. Called once a
  // frame; it never waits long and does nothing when no write is waiting.
  virtual void retryPendingWrites() {}
};

// For tests and for runs that must not touch the player's file.
class MemoryPreferences final : public Preferences {
 public:
  bool hasKey(const std::string& key) const override;
  int getInt(const std::string& key, int fallback = 0) const override;
  std::string getString(const std::string& key, const std::string& fallback = "") const override;
  void setInt(const std::string& key, int value) override;
  void setString(const std::string& key, const std::string& value) override;
  void deleteKey(const std::string& key) override;
  std::vector<std::string> keys() const override;

 private:
  std::map<std::string, int> ints_;
  std::map<std::string, std::string> strings_;
};

}  // namespace rh
