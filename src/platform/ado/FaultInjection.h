#pragma once
// A test hook: connections to an armed server name run through a wrapper
// that breaks the link or refuses a statement on a chosen call, so the
// recovery paths can be tested against a real database. Nothing is armed
// unless a test arms it.
//
//   auto faults = ado::FaultInjector::Arm("SRV");
//   faults->LoseConnectionAtCall(3);   // the 3rd statement from now breaks the link
//   faults->FailOpens(2);              // and the next two opens fail
//
// After a break every call fails as a lost link (-2147467259, native 11)
// until the connection is closed and opened again.

#include <memory>
#include <mutex>
#include <string>

namespace ado {

class FaultInjector {
public:
    // The injector of a server name (without regard to case), created on
    // first use; it applies to connections opened after arming and to those
    // already open through it.
    static std::shared_ptr<FaultInjector> Arm(const std::string& server);
    static std::shared_ptr<FaultInjector> Find(const std::string& server);
    static void DisarmAll();

    void LoseConnectionAtCall(long k);          // 1 = the next statement
    void LoseConnectionNow();
    void RefuseAtCall(long k, long nativeError); // the k-th statement fails with that server number
    void FailOpens(long n);                      // the next n opens fail as an unreachable server

    long Calls() const;   // statements run since arming
    long Opens() const;   // opens tried since arming

    // Used by the wrapper.
    enum class Verdict { Pass, Lose, Refuse };
    Verdict OnCall(long& nativeError);
    bool OnOpen();        // false: refuse this open
    bool Broken() const;
    void Reconnected();

private:
    mutable std::mutex mutex_;
    long calls_ = 0;
    long opens_ = 0;
    long loseAt_ = 0;
    long refuseAt_ = 0;
    long refuseNative_ = 0;
    long failOpens_ = 0;
    bool broken_ = false;
};

}  // namespace ado
