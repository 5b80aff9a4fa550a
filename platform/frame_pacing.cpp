#include "platform/frame_pacing.h"

#include <algorithm>

namespace {

constexpr int64_t kMicrosecondsPerSecond = 1000000;
// A swap that returns sooner than four fifths of a period after the one before did not wait.
constexpr int64_t kEarlySwapNumerator = 4;
constexpr int64_t kEarlySwapDenominator = 5;

void watchSwaps(FramePacer& pacer) {
    pacer.pacing = false;
    pacer.fastSwaps = 0;
    pacer.lastSwapUs = -1;
}

void paceFrom(FramePacer& pacer, int64_t frameStartUs) {
    pacer.pacing = true;
    pacer.frameStartUs = frameStartUs;
}

} // namespace

int64_t refreshPeriodUs(int refreshHz) {
    int hz = refreshHz > 0 ? refreshHz : kDefaultRefreshHz;
    return kMicrosecondsPerSecond / hz;
}

void startFramePacing(FramePacer& pacer, int refreshHz, bool vsyncGranted, int64_t nowUs) {
    pacer.periodUs = refreshPeriodUs(refreshHz);
    pacer.vsyncGranted = vsyncGranted;
    if (vsyncGranted) {
        watchSwaps(pacer);
    } else {
        paceFrom(pacer, nowUs);
    }
}

void changeFramePacingRefresh(FramePacer& pacer, int refreshHz) {
    int64_t period = refreshPeriodUs(refreshHz);
    if (period == pacer.periodUs) {
        return;
    }
    pacer.periodUs = period;
    if (pacer.vsyncGranted) {
        watchSwaps(pacer);
    }
}

int64_t frameWaitDeadline(FramePacer& pacer, int64_t nowUs) {
    if (!pacer.pacing) {
        // A swap that waits for the display comes a whole period after the one before (give or
        // take the display's jitter), whatever the frame cost; one that does not comes as soon as
        // the frame is drawn. A frame that now and then runs long does not undo the count.
        bool fast = pacer.lastSwapUs >= 0 && (nowUs - pacer.lastSwapUs) * kEarlySwapDenominator <
                                                 pacer.periodUs * kEarlySwapNumerator;
        pacer.fastSwaps = fast ? pacer.fastSwaps + 1 : std::max(0, pacer.fastSwaps - 1);
        int64_t previousSwap = pacer.lastSwapUs;
        pacer.lastSwapUs = nowUs;
        if (pacer.fastSwaps < kFastSwapsBeforePacing) {
            return nowUs;
        }
        // The swap does not wait: from here on the frame that just ended counts as let go when
        // the previous swap returned.
        paceFrom(pacer, previousSwap);
    }
    int64_t due = pacer.frameStartUs + pacer.periodUs;
    if (nowUs >= due) {
        pacer.frameStartUs = nowUs;
        return nowUs;
    }
    pacer.frameStartUs = due;
    return due;
}
