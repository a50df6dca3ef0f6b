#ifndef QELMORRINVESP_REENTRYGUARD_H
#define QELMORRINVESP_REENTRYGUARD_H

namespace qelmorrinvesp {

/// Holds a re-entry flag set for its lifetime and clears it on every way out, an
/// exception included: a handler checks the flag first and returns when it is set.
class ReentryGuard {
public:
    explicit ReentryGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~ReentryGuard() { flag_ = false; }
    ReentryGuard(const ReentryGuard&) = delete;
    ReentryGuard& operator=(const ReentryGuard&) = delete;

private:
    bool& flag_;
};

} // namespace qelmorrinvesp

#endif
