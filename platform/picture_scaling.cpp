#include "platform/picture_scaling.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kWholeWeight = 256;
constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kLanes = 0x00FF00FFu; // two 8-bit channels, each with 8 bits to grow into
constexpr uint32_t kLaneHalf = 0x00800080u;

// The taps of one axis: a frame of `frameSize` pixels placed `placedSize` wide. Repeated pixels
// take the nearest frame pixel; filtered ones mix the two nearest pixels of the frame enlarged
// `factor` times, as a linear blit from that copy samples it between pixel centres.
void makeTaps(std::vector<ScaleTap>& taps, int frameSize, int placedSize, int factor,
              bool filtered) {
    taps.assign(static_cast<size_t>(std::max(0, placedSize)), ScaleTap{});
    const int enlarged = frameSize * factor;
    for (int x = 0; x < placedSize; ++x) {
        ScaleTap& tap = taps[static_cast<size_t>(x)];
        if (!filtered) {
            tap.a = static_cast<int>((2LL * x + 1) * frameSize / (2LL * placedSize));
            tap.b = tap.a;
            continue;
        }
        const double u = (x + 0.5) * enlarged / placedSize - 0.5;
        const double first = std::floor(u);
        const int i0 = std::clamp(static_cast<int>(first), 0, enlarged - 1);
        const int i1 = std::clamp(static_cast<int>(first) + 1, 0, enlarged - 1);
        tap.a = i0 / factor;
        tap.b = i1 / factor;
        tap.weight = tap.a == tap.b ? 0 : static_cast<int>(std::lround((u - first) * kWholeWeight));
    }
}

// p and q mixed, q weighing w 256ths, each 8-bit channel rounded.
inline uint32_t mixed(uint32_t p, uint32_t q, int w) {
    if (w == 0 || p == q) {
        return p;
    }
    const uint32_t wq = static_cast<uint32_t>(w);
    const uint32_t wp = kWholeWeight - wq;
    const uint32_t low = (((p & kLanes) * wp + (q & kLanes) * wq + kLaneHalf) >> 8) & kLanes;
    const uint32_t high =
        ((((p >> 8) & kLanes) * wp + ((q >> 8) & kLanes) * wq + kLaneHalf) >> 8) & kLanes;
    return low | (high << 8);
}

// GL_RGBA bytes read as a little-endian word (0xAABBGGRR) as an X picture's 0xFFRRGGBB.
inline uint32_t pictureColour(uint32_t rgba) {
    return kOpaque | ((rgba & 0xFFu) << 16) | (rgba & 0xFF00u) | ((rgba >> 16) & 0xFFu);
}

#if defined(__SSE2__)
// Eight 16-bit channels (8-bit values) of p and q mixed, q weighing wq 256ths each: the sums and
// rounding of `mixed`.
inline __m128i mixedChannels(__m128i p, __m128i q, __m128i wq) {
    const __m128i wp = _mm_sub_epi16(_mm_set1_epi16(kWholeWeight), wq);
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(p, wp), _mm_mullo_epi16(q, wq));
    return _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(kWholeWeight / 2)), 8);
}

// Four pixels of p and q mixed channel by channel, q weighing the 256ths of wqLow (the first two
// pixels' channels) and wqHigh (the last two's), as four 8-bit pixels again.
inline __m128i mixedPixels(__m128i p, __m128i q, __m128i wqLow, __m128i wqHigh,
                           bool redBlueSwapped) {
    const __m128i zero = _mm_setzero_si128();
    __m128i low = mixedChannels(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(q, zero), wqLow);
    __m128i high = mixedChannels(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(q, zero), wqHigh);
    if (redBlueSwapped) {
        constexpr int kRedBlue = _MM_SHUFFLE(3, 0, 1, 2);
        low = _mm_shufflehi_epi16(_mm_shufflelo_epi16(low, kRedBlue), kRedBlue);
        high = _mm_shufflehi_epi16(_mm_shufflelo_epi16(high, kRedBlue), kRedBlue);
    }
    return _mm_or_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(static_cast<int>(kOpaque)));
}
#endif

// Frame row `row` mixed across for the target columns x0..x1 - 1 (from the placement's left),
// in one of the two kept rows: a row made for the target row above is reused, and a new one
// takes the place of the row used least recently.
const uint32_t* mixedRow(PictureScaling& s, const uint32_t* frame, int row, int x0, int x1) {
    for (int k = 0; k < 2; ++k) {
        if (s.mixedRowOf[k] == row) {
            s.lastMixedRow = k;
            return s.mixedRows[k].data();
        }
    }
    const int slot = 1 - s.lastMixedRow;
    uint32_t* out = s.mixedRows[slot].data();
    const uint32_t* source = frame + static_cast<size_t>(row) * s.frameWidth;
    int x = x0;
#if defined(__SSE2__)
    // Four pixels at a time, each with its column's weight; red and blue change places as
    // pictureColour has them.
    const ScaleTap* taps = s.columns.data();
    // A tap's second pixel is its first or the one right of it (weighing nothing when it is the
    // first), so both come in one 8-byte load; the row's last pixel has none right of it.
    const int lastPairStart = s.frameWidth - 1;
    for (; x + 4 <= x1 && taps[x + 3].a < lastPairStart; x += 4) {
        const ScaleTap* t = taps + x;
        const __m128i pq01 =
            _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + t[0].a)),
                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + t[1].a)));
        const __m128i pq23 =
            _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + t[2].a)),
                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + t[3].a)));
        const __m128i p = _mm_castps_si128(_mm_shuffle_ps(
            _mm_castsi128_ps(pq01), _mm_castsi128_ps(pq23), _MM_SHUFFLE(2, 0, 2, 0)));
        const __m128i q = _mm_castps_si128(_mm_shuffle_ps(
            _mm_castsi128_ps(pq01), _mm_castsi128_ps(pq23), _MM_SHUFFLE(3, 1, 3, 1)));
        const auto* weights = reinterpret_cast<const __m128i*>(s.columnWeights.data() + 4 * x);
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(out + (x - x0)),
            mixedPixels(p, q, _mm_loadu_si128(weights), _mm_loadu_si128(weights + 1), true));
    }
#endif
    for (; x < x1; ++x) {
        const ScaleTap& tap = s.columns[static_cast<size_t>(x)];
        out[x - x0] = pictureColour(mixed(source[tap.a], source[tap.b], tap.weight));
    }
    s.mixedRowOf[slot] = row;
    s.lastMixedRow = slot;
    return out;
}

// Two rows mixed into the picture's row, the second weighing w 256ths, as `mixed` does it.
void mixRowsInto(const uint32_t* first, const uint32_t* second, int w, uint32_t* out, int count) {
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time, all with the row's weight.
    const __m128i wq = _mm_set1_epi16(static_cast<int16_t>(w));
    for (; x + 4 <= count; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + x));
        const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), mixedPixels(p, q, wq, wq, false));
    }
#endif
    for (; x < count; ++x) {
        out[x] = kOpaque | mixed(first[x], second[x], w);
    }
}

} // namespace

void prepareScaling(PictureScaling& s, int frameWidth, int frameHeight, int targetWidth,
                    int targetHeight) {
    if (s.frameWidth == frameWidth && s.frameHeight == frameHeight &&
        s.targetWidth == targetWidth && s.targetHeight == targetHeight) {
        return;
    }
    s.frameWidth = frameWidth;
    s.frameHeight = frameHeight;
    s.targetWidth = targetWidth;
    s.targetHeight = targetHeight;
    s.placement = placeFrame(frameWidth, frameHeight, targetWidth, targetHeight);
    const FramePlacement& p = s.placement;
    const int factor = p.filterRest ? p.wholeFactor : 1;
    makeTaps(s.columns, frameWidth, p.width, factor, p.filterRest);
    makeTaps(s.rows, frameHeight, p.height, factor, p.filterRest);
    s.columnWeights.resize(s.columns.size() * 4);
    for (size_t x = 0; x < s.columns.size(); ++x) {
        std::fill_n(&s.columnWeights[4 * x], 4, static_cast<int16_t>(s.columns[x].weight));
    }
    for (auto& row : s.mixedRows) {
        row.assign(static_cast<size_t>(std::max(0, p.width)), 0);
    }
}

void scalePictureRect(PictureScaling& s, const uint32_t* frame, uint32_t* picture, int pitch,
                      const PixelRect& part) {
    const PixelRect r{std::max(part.x0, 0), std::max(part.y0, 0), std::min(part.x1, s.targetWidth),
                      std::min(part.y1, s.targetHeight)};
    if (r.empty()) {
        return;
    }
    const FramePlacement& p = s.placement;
    // The part's columns inside the placed frame, from its left edge; the rest are bars.
    const int in0 = std::clamp(r.x0 - p.left, 0, p.width);
    const int in1 = std::clamp(r.x1 - p.left, 0, p.width);
    s.mixedRowOf[0] = s.mixedRowOf[1] = -1;
    // From the top row down, so that the picture is written in the order it lies in memory.
    for (int y = r.y1 - 1; y >= r.y0; --y) {
        uint32_t* line = picture + static_cast<size_t>(s.targetHeight - 1 - y) * pitch;
        const int placedRow = y - p.bottom;
        if (placedRow < 0 || placedRow >= p.height || in0 >= in1) {
            std::fill(line + r.x0, line + r.x1, kOpaque);
            continue;
        }
        std::fill(line + r.x0, line + p.left + in0, kOpaque);
        std::fill(line + p.left + in1, line + r.x1, kOpaque);
        const ScaleTap& tap = s.rows[static_cast<size_t>(placedRow)];
        const uint32_t* first = mixedRow(s, frame, tap.a, in0, in1);
        const uint32_t* second = tap.weight == 0 ? first : mixedRow(s, frame, tap.b, in0, in1);
        mixRowsInto(first, second, tap.weight, line + p.left + in0, in1 - in0);
    }
}
