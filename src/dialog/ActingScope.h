#pragma once

namespace welcome {

// Marks an action of the dialog as running for as long as it runs, on every path out.
class TActingScope {
 public:
  explicit TActingScope(bool& acting) : FActing(acting) { FActing = true; }
  ~TActingScope() { FActing = false; }
  TActingScope(const TActingScope&) = delete;
  TActingScope& operator=(const TActingScope&) = delete;

 private:
  bool& FActing;
};

}  // namespace welcome
