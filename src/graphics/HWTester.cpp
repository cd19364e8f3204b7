/*
 * Decides whether the graphics card can run the hardware renderer or the program needs safe mode.
 * Run either starts a separate test process through RunApart or does the work in place through
 * RunHere, and falls back to the second when the process cannot be started. The child re-enters at
 * RunTestProcess and itself calls RunHere, so both routes run the same tests. The settings store
 * carries the verdict between the two processes and from one start to the next. RunTests draws
 * small patterns and reads the pixels back; a warning recommends safe mode, a failure requires it.
 */
#include "graphics/HWTester.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Console.h"
#include "core/FileHelpers.h"
#include "core/Product.h"
#include "core/String.h"
#include "graphics/BmpWriter.h"
#include "platform/Beep.h"
#include "platform/ChildProcess.h"
#include "platform/DisplayInfo.h"
#include "platform/FileSystem.h"
#include "platform/GLTestDevice.h"
#include "platform/Host.h"
#include "platform/Platform.h"
#include "platform/UserFolder.h"

namespace Compatibility {

namespace {

// Compared with the number kept in the store, so raising it makes each machine test again even
// when its card and driver are unchanged.
const int kVersion = 1;
// Side of the small test texture and of the quads drawn with it. The alpha ramp in RunTests
// multiplies a column by 4, and 63 * 4 = 252 still fits the 8 alpha bits; a side above 64 would
// overflow them.
const int kTex = 64;

// 64-bit FNV-1a: xor first, then multiply, wrapping modulo 2^64. The results end up in the store
// as the card's identity, so any change here makes known cards look new and be tested again.
uint64_t Fnv1a(const std::string& text, uint64_t basis) {
    uint64_t h = basis;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// The lambda takes an unsigned char because toupper is undefined for negative values, which a
// plain char above 127 may be.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return (char)std::toupper(c); });
    return s;
}

// Strips the end only, and strips control characters as well as spaces. The unsigned comparison
// keeps bytes above 127, which would be negative in a signed char.
std::string Trimmed(std::string s) {
    while (!s.empty() && (unsigned char)s.back() <= ' ') s.pop_back();
    return s;
}

// The channel helpers return int so that RunTests can subtract two of them and get a negative
// difference for abs.
int R(uint32_t p) { return (int)((p >> 16) & 0xFF); }
int G(uint32_t p) { return (int)((p >> 8) & 0xFF); }
int B(uint32_t p) { return (int)(p & 0xFF); }

}  // namespace

HWTester::~HWTester() = default;

// Fills the 16 bytes with two hashes of the same key that differ only in their start value; the
// second start value is the first with its 32-bit halves swapped. The newline keeps the pair "AB",
// "C" apart from "A", "BC". Shifting the bytes out lowest first gives the same identity whatever
// the machine's byte order.
void HWTester::CardGUID(const std::string& vendor, const std::string& renderer, uint8_t out[16]) {
    const std::string key = vendor + "\n" + renderer;
    const uint64_t a = Fnv1a(key, 14695981039346656037ull);
    const uint64_t b = Fnv1a(key, 0x84222325cbf29ce4ull);
    for (int i = 0; i < 8; ++i) {
        out[i] = (uint8_t)(a >> (8 * i));
        out[8 + i] = (uint8_t)(b >> (8 * i));
    }
}

// Looks for each name as a substring, ignoring case, first from the comma-separated extra list and
// then from the built-in one. With the list "Foo, Bar " the names tried are "FOO" and "BAR".
bool HWTester::IsSupportedCard(const std::string& description, const std::string& extraCards) {
    const std::string upper = Upper(description);
    size_t start = 0;
    // The last name has no comma after it, so its end is the string's size and start then becomes
    // size + 1, which ends the loop. An empty list makes one pass with an empty name, which is
    // skipped because an empty string would be found in every description.
    while (start <= extraCards.size()) {
        size_t comma = extraCards.find(',', start);
        if (comma == std::string::npos) comma = extraCards.size();
        std::string name = Upper(extraCards.substr(start, comma - start));
        // For a name made of spaces only, find_first_not_of gives npos and erase then removes the
        // whole name.
        name.erase(0, name.find_first_not_of(' '));
        name = Trimmed(name);
        if (!name.empty() && upper.find(name) != std::string::npos) return true;
        start = comma + 1;
    }
    for (const char* known : {"NVIDIA", "RADEON", "INTEL", "ATI"})
        if (upper.find(known) != std::string::npos) return true;
    return false;
}

// Collects the text and lets the tests go on. Only the recommendation is set here; the requirement
// comes from the exception handler in RunHere.
void HWTester::Warn(const std::string& text) {
    if (!mWarnings.empty()) mWarnings += ", ";
    mWarnings += text;
    mRecommended = true;
}

namespace {
// Process-wide choice of how Run works: while this is empty the tests run in the calling process.
// Set it through SetTestProgram before calling Run.
std::string gTestProgram;
int gTestTimeoutMs = 30000;

// The test process's host: the platform's own lines (the beep) join the test's
// on standard output.
class TestProcessHost : public Host {
public:
    // The leading colons are needed because this member hides the global Log. Passing the line
    // through "%s" keeps percent signs in it from being read as formats.
    void Log(const char* line) override { ::Log("%s", line); }
};
}  // namespace

void HWTester::SetTestProgram(const std::string& program, int timeoutMs) {
    gTestProgram = program;
    gTestTimeoutMs = timeoutMs;
}

// The order here must match the positions RunTestProcess reads: store path at 1, the two memory
// limits at 2 and 3, the optional flag at 4.
std::vector<std::string> HWTester::TestProcessArguments(const std::string& storePath, int failMB, int warnMB,
                                                        bool forced) {
    std::vector<std::string> args{"--hardware-test", storePath, std::to_string(failMB), std::to_string(warnMB)};
    if (forced) args.push_back("-hwtest");
    return args;
}

// Entry point of the child process. Status 0 means only that the test ran to its end, even if the
// card failed; the verdict itself travels through the store. Status 2 reports a malformed command
// line.
int HWTester::RunTestProcess(const std::vector<std::string>& args) {
    if (args.size() < 4 || args[0] != "--hardware-test") {
        std::fprintf(stderr, "usage: --hardware-test STORE FAIL_MB WARN_MB [-hwtest]\n");
        return 2;
    }
    // RunApart copies the child's output into its own log, so the log lines have to reach standard
    // output.
    Console::Shared().SendToStandardOutput();
    TestProcessHost host;
    ScopedHost scoped(host);
    // Without video the device cannot be made, and the test says so.
    Platform::Startup(Product::Name());
    HWTester tester;
    tester.mForced = args.size() > 4 && args[4] == "-hwtest";
    tester.RunHere(args[1], std::atoi(args[2].c_str()), std::atoi(args[3].c_str()));
    Platform::Shutdown();
    return 0;
}

void HWTester::Run(const std::string& storePath, int failMB, int warnMB) {
    // Cleared before the early return, so a run without a store asks for neither form of safe
    // mode.
    mRequired = mRecommended = false;
    // Without an application there is no user folder to keep results in (tools, tests):
    // nothing is tested and the device is trusted.
    if (storePath.empty()) return;
    if (!gTestProgram.empty() && RunApart(storePath, failMB, warnMB)) return;
    RunHere(storePath, failMB, warnMB);
}

// Returns false only when the process could not be started, which tells Run to test in place. A
// crash, a timeout or a bad status still returns true, because repeating such a test in this
// process could bring the program down or hang it.
bool HWTester::RunApart(const std::string& storePath, int failMB, int warnMB) {
    const ChildProcess::Result result =
        ChildProcess::Run(gTestProgram, TestProcessArguments(storePath, failMB, warnMB, mForced), gTestTimeoutMs);
    if (result.end == ChildProcess::Result::End::NotStarted) return false;
    size_t start = 0;
    // Relays the output line by line. A last line without a newline is taken up to the end of the
    // text, a carriage return before the newline is dropped, and blank lines are not logged.
    while (start < result.output.size()) {
        size_t end = result.output.find('\n', start);
        if (end == std::string::npos) end = result.output.size();
        std::string line = result.output.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) Log("%s", line.c_str());
        start = end + 1;
    }

    // Loaded only after the child has run, so that the results it wrote are the ones read below.
    mStore.Load(String(storePath));
    if (!result.Succeeded()) {
        // Whatever stopped it would have stopped the game: the device cannot
        // be trusted. The adapter was not recorded, so the next start tests again.
        char failure[96];
        // The time is rounded up to whole seconds: 30000 ms gives 30, 1500 ms gives 2, and a limit
        // under a second never reads as 0.
        if (result.end == ChildProcess::Result::End::TimedOut)
            std::snprintf(failure, sizeof failure, "the test did not finish in %d s", (gTestTimeoutMs + 999) / 1000);
        else if (result.end == ChildProcess::Result::End::Signalled)
            std::snprintf(failure, sizeof failure, "the test crashed (signal %d)", result.code);
        else std::snprintf(failure, sizeof failure, "the test ended with status %d", result.code);
        mStore.SetBool("HWTEST::SafeModeRequired", true);
        mStore.SetBool("HWTEST::SafeModeRecommended", true);
        mStore.SetString("HWTEST::FailReason", String(failure));
        Log("Hardware test: %s", failure);
    }
    // Both outcomes meet here: the flags come from the child's results, or from the failure values
    // just set over them.
    mRequired = mStore.GetBool("HWTEST::SafeModeRequired");
    mRecommended = mStore.GetBool("HWTEST::SafeModeRecommended");
    mStore.Close();
    return true;
}

// Identifies the card, compares it with the stored record, and runs the tests only when forced or
// when something changed. The flags are finally read back from the store, so a fresh and a skipped
// test deliver their result the same way.
void HWTester::RunHere(const std::string& storePath, int failMB, int warnMB) {
    mFailMB = failMB;
    mWarnMB = warnMB;
    mRequired = mRecommended = false;
    // Accepts both separators. A path with neither has no folder part, and then no folder is
    // created.
    const size_t slash = storePath.find_last_of("\\/");
    mFolder = slash == std::string::npos ? std::string() : storePath.substr(0, slash);
    if (!mFolder.empty()) CreateFolderPath(String(mFolder + "\\"));
    // The pictures only show what the test drew: disposable, so they go to the cache.
    const std::string cache = UserFolder::CacheFolder(UserFolder::FromProcess(), Product::Name());
    mPictureFolder = cache.empty() ? mFolder : cache + "/HardwareTestResults";
    if (mForced && !mPictureFolder.empty()) CreateFolderPath(String(mPictureFolder + "\\"));
    mStore.Load(String(storePath));
    if (mForced) Beep::Play();

    GLTestDevice device;
    std::string createError = device.Create();
    const std::string renderer = Trimmed(device.Renderer());
    const std::string version = device.IsValid() ? device.Version() + " | " + renderer : std::string("(not found)");
    uint8_t guid[16] = {};
    if (device.IsValid()) CardGUID(device.Vendor(), renderer, guid);

    uint8_t stored[16] = {};
    const int storedCount = mStore.GetBytes("HWTEST::CardGUID", stored, 16);
    // A record of the wrong length, another card or another tester version all count as a changed
    // card. The stored values must be read before the writes below replace them, or nothing would
    // ever look changed.
    const bool sameCard =
        storedCount == 16 && memcmp(stored, guid, 16) == 0 && mStore.GetInt("HWTEST::HWTesterVersion") == kVersion;
    const bool versionChanged = std::string(mStore.GetString("HWTEST::DXVersion").c_str()) != version;
    const bool test = mForced || !sameCard || versionChanged;
    mStore.SetBytes("HWTEST::CardGUID", guid, 16);
    mStore.SetInt("HWTEST::HWTesterVersion", kVersion);
    mStore.SetBool("HWTEST::CardChanged", !sameCard);
    mStore.SetString("HWTEST::DXVersion", String(version));
    mStore.SetBool("HWTEST::DXVersionChanged", versionChanged);

    if (test) {
        mWarnings.clear();
        std::string failure;
        try {
            // Inside the try so that a device that could not be created is recorded like any other
            // failed test, with its error as the reason.
            if (!createError.empty()) Fail(createError);
            RunTests(device);
        } catch (const TestException& e) {
            failure = e.mText;
            mRequired = mRecommended = true;
        }
        // Written after a passed test too, so an old verdict of true is replaced once the card or
        // driver has changed and the tests succeed.
        mStore.SetBool("HWTEST::SafeModeRequired", mRequired);
        mStore.SetBool("HWTEST::SafeModeRecommended", mRecommended);
        mStore.SetString("HWTEST::FailReason", String(failure.empty() ? "(none)" : failure));
        mStore.SetString("HWTEST::Warnings", String(mWarnings.empty() ? "(none)" : mWarnings));
        Log("Hardware test: %s; warnings: %s", failure.empty() ? "passed" : failure.c_str(),
            mWarnings.empty() ? "(none)" : mWarnings.c_str());
    }
    // A skipped test repeats the last result.
    mRequired = mStore.GetBool("HWTEST::SafeModeRequired");
    mRecommended = mStore.GetBool("HWTEST::SafeModeRecommended");
    device.Destroy();
    mStore.Close();
}

// Keeps the pixels in mTexture as well as on the device, because SaveTexture later writes that
// copy.
void HWTester::FillTexture(GLTestDevice& device, uint32_t argb) {
    mTexture.assign((size_t)kTex * kTex, argb);
    if (!device.SetTexture(kTex, kTex, mTexture.data())) Fail("glTexImage2D: " + device.TakeError());
}

// Does nothing unless the test was forced. The rows are flipped for the bottom-up writer: in a
// picture 64 rows high, row 0 is copied to row 63. A failed write is only logged and does not
// affect the verdict.
void HWTester::SavePicture(const std::vector<uint32_t>& argb, int width, int height, const char* name) {
    if (!mForced || mPictureFolder.empty()) return;
    // Image pixels are the same 0xAARRGGBB words, rows top-down.
    std::vector<uint8_t> bgra((size_t)width * height * 4);
    for (int y = 0; y < height; ++y)
        memcpy(&bgra[(size_t)(height - 1 - y) * width * 4], &argb[(size_t)y * width], (size_t)width * 4);
    const std::string path = NativePath(String(mPictureFolder + "\\" + name));
    if (!WriteFileInPlace(path, BmpWriter::FromBottomUp(width, height, bgra.data())))
        Log("Could not write the test picture %s", path.c_str());
}

void HWTester::SaveTarget(GLTestDevice& device, const char* name) {
    // Checked here as well as in SavePicture to avoid reading the target back when no picture is
    // wanted.
    if (!mForced) return;
    std::vector<uint32_t> target;
    device.ReadTarget(target);
    SavePicture(target, GLTestDevice::kTargetSize, GLTestDevice::kTargetSize, name);
}

void HWTester::SaveTexture(const char* name) { SavePicture(mTexture, kTex, kTex, name); }

// Runs the checks in a fixed order, each on a freshly cleared target. A failure abandons the
// remaining checks, while warnings add up.
void HWTester::RunTests(GLTestDevice& device) {
    const int size = GLTestDevice::kTargetSize;
    std::vector<uint32_t> target;

    // Setup.
    int dw = 0, dh = 0, depth = 32;
    DisplayInfo::Desktop(dw, dh, depth);
    int reported = device.VideoMemoryMB();
    // Drivers that do not say (software GL, most Mesa) are taken to have the usual 256 MB.
    if (reported <= 0) reported = 256;
    // Adds the desktop's own pixels to the reported memory: 1920 x 1080 at 32 bits is about 7.9
    // MB, so a reported 256 gives 263 after rounding down. The 64-bit arithmetic matters because
    // 2048 shifted left by 20 no longer fits an int.
    const long long bytes = (long long)(depth / 8) * dw * dh + ((long long)reported << 20);
    const int mb = (int)(bytes >> 20);
    if (mb < mFailMB) Fail("Not enought video memory");
    if (mb < mWarnMB) Warn("Low video memory");
    const int maxTexture = device.MaxTextureSize();
    if (maxTexture < 1024) Fail("Large textures not supported");
    FillTexture(device, 0xFFFFFFFFu);
    device.Clear();
    SaveTarget(device, "InitialPrimarySurface.bmp");
    SaveTexture("InitialTextureSurface.bmp");

    // Card check.
    const std::string description = Trimmed(device.Renderer());
    mStore.SetString("HWTEST::DeviceDescription", String(description));
    if (!IsSupportedCard(description, mStore.GetString("HWTEST::SupportedCards").c_str()))
        Warn("\"" + description + "\" is an unsupported card");

    // Alpha: white rising from alpha 0 to 252 across the columns.
    mTexture.assign((size_t)kTex * kTex, 0);
    for (int y = 0; y < kTex; ++y)
        for (int x = 0; x < kTex; ++x) mTexture[(size_t)y * kTex + x] = (uint32_t)(x * 4) << 24 | 0xFFFFFFu;
    if (!device.SetTexture(kTex, kTex, mTexture.data())) Fail("glTexImage2D: " + device.TakeError());
    device.Clear();
    device.DrawQuad(0, 0, kTex, kTex, GLTestDevice::AlphaBlend);
    device.ReadTarget(target);
    SaveTarget(device, "IsAlphaCapable_Primary.bmp");
    SaveTexture("IsAlphaCapable_Texture.bmp");
    {
        // Counts the columns of the first row that are brighter in all three channels than every
        // column counted before. A flat row scores at most 1, from its first pixel, which is why
        // fewer than 2 means that alpha had no effect.
        int rising = 0, br = 0, bg = 0, bb = 0;
        for (int x = 0; x < size; ++x) {
            uint32_t p = target[(size_t)x];
            if (R(p) > br && G(p) > bg && B(p) > bb) {
                ++rising;
                br = R(p);
                bg = G(p);
                bb = B(p);
            }
        }
        if (rising < 2) Fail("No alpha blending detected");
        if (rising < 12) Warn("Poor alpha blending detected");
    }

    // Additive: opaque mid grey twice.
    FillTexture(device, 0xFF808080u);
    device.Clear();
    device.DrawQuad(0, 0, kTex, kTex, GLTestDevice::Additive);
    device.DrawQuad(0, 0, kTex, kTex, GLTestDevice::Additive);
    device.ReadTarget(target);
    SaveTarget(device, "IsAdditiveCapable_Primary.bmp");
    SaveTexture("IsAdditiveCapable_Texture.bmp");
    {
        // One layer of grey gives 128, below the limit of 150, while two added layers saturate at
        // 255. At least 55 of the 64 columns must pass to avoid the warning.
        int bright = 0;
        for (int x = 0; x < kTex; ++x) {
            uint32_t p = target[(size_t)x];
            if (R(p) > 150 && G(p) > 150 && B(p) > 150) ++bright;
        }
        if (bright <= 54) Warn("No additive blending detected");
    }

    // Additive with alpha: mid grey at alpha 64, four times.
    FillTexture(device, 0x40808080u);
    device.Clear();
    for (int i = 0; i < 4; ++i) device.DrawQuad(0, 0, kTex, kTex, GLTestDevice::Additive);
    device.ReadTarget(target);
    SaveTarget(device, "IsAdditiveAlphaCapable_Primary.bmp");
    SaveTexture("IsAdditiveAlphaCapable_Texture.bmp");
    {
        // The test is reversed here: too much brightness is the bad sign. With alpha applied each
        // layer adds about 128 * 64 / 255 = 32, so four reach about 128 and stay under 150; with
        // alpha ignored they would saturate.
        int bright = 0;
        for (int x = 0; x < kTex; ++x) {
            uint32_t p = target[(size_t)x];
            if (R(p) > 150 && G(p) > 150 && B(p) > 150) ++bright;
        }
        if (bright >= 56) Warn("No alpha+additive blending detected");
    }

    // Texture switching: blue drawn, the same texture refilled red and drawn again in one frame.
    device.Clear();
    FillTexture(device, 0xFF0000FFu);
    device.DrawQuad(0, 0, kTex, kTex, GLTestDevice::AlphaBlend);
    FillTexture(device, 0xFFFF0000u);
    device.DrawQuad(32, 0, kTex, kTex, GLTestDevice::AlphaBlend);
    device.ReadTarget(target);
    SaveTarget(device, "IsTextureSwitchingOK_Primary.bmp");
    {
        // The second quad starts at column 32, so columns 0 to 31 should stay blue and 32 to 63
        // turn red. If the refill also changed the quad already drawn, no blue would be left. The
        // colours must match exactly, with the alpha byte masked off.
        bool blue = false, red = false;
        for (int x = 0; x < kTex; ++x) {
            uint32_t p = target[(size_t)x] & 0xFFFFFFu;
            if (p == 0x0000FFu) blue = true;
            if (p == 0xFF0000u) red = true;
        }
        if (!blue || !red) Fail("Texture Switching Failed");
    }

    // Clipping: a 1024 x 1024 quad of white and black columns reaching past every edge.
    if (maxTexture >= 1024) {
        const int big = 1024;
        std::vector<uint32_t> columns((size_t)big * big);
        for (int y = 0; y < big; ++y)
            for (int x = 0; x < big; ++x) columns[(size_t)y * big + x] = (x % 2 == 0) ? 0xFFFFFFFFu : 0xFF000000u;
        if (!device.SetTexture(big, big, columns.data())) Fail("glTexImage2D(IsClipProblem): " + device.TakeError());
        device.Clear();
        // The offset of -2 is even, so the colours keep their parity: target column 0 shows
        // texture column 2, which is white.
        device.DrawQuad(-2, -2, big, big, GLTestDevice::Opaque);
        device.ReadTarget(target);
        SaveTarget(device, "IsClipProblem_Primary.bmp");
        device.ReleaseTexture();
        // Each column should have one colour from top to bottom, so every pixel is compared with
        // the top one of its column. The tolerance of 128 allows for slight blending, while a slip
        // from white to black differs by 255.
        for (int x = 0; x < size; x += 2) {
            const uint32_t top = target[(size_t)x];
            for (int y = 1; y < size; ++y) {
                const uint32_t p = target[(size_t)y * size + x];
                if (std::abs(R(p) - R(top)) > 128 || std::abs(G(p) - G(top)) > 128 || std::abs(B(p) - B(top)) > 128)
                    Fail("3D Clipping problem detected");
            }
        }
    }
    // The draw calls are not checked one by one; an error still pending after them is picked up
    // here and fails the card.
    const std::string error = device.TakeError();
    if (!error.empty()) Fail("glDrawArrays: " + error);
}

}  // namespace Compatibility
