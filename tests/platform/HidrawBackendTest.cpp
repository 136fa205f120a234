/*
 * Tests HidrawBackend over a FakeSysfs tree, which builds USB parents and hidraw nodes with their
 * uevent text and report descriptor and hands out a backend that reads that tree. A node with
 * several application collections is listed as one "&colNN" path per collection. Attributes come
 * from HID_ID and the USB parent's bcdDevice. A cache lets a scan list the nodes once. Open maps a
 * collection path back to its node, takes the node exclusively and says whether a failure was this
 * user being refused.
 */
#include "platform/linux/HidrawBackend.h"

#include "FakeSysfs.h"
#include "ReportDescriptorSamples.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zorvane {

// Lets gtest print attributes in hex in failure messages; it sits in namespace zorvane so
// argument-dependent lookup finds it for HidAttributes.
static void PrintTo(const HidAttributes& attributes, std::ostream* out)
{
    *out << std::hex << "{vendor 0x" << attributes.vendorId << ", product 0x" << attributes.productId
         << ", version 0x" << attributes.versionNumber << "}";
}

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using testing::FakeSysfs;
using testing::HidUevent;

constexpr const char* kFrameHidId = "0003:00001101:00000001";

// Paths are sorted by node number, not as text, so hidraw10 comes after hidraw3; a node whose
// descriptor is unreadable or has no application collection is still listed as the bare node.
TEST(HidrawBackendTest, ListsNodesByNumberAndSplitsCollections)
{
    FakeSysfs sysfs;
    const auto usb = sysfs.AddUsbDevice("1-1", "0203");
    sysfs.AddHidraw(usb, 10, HidUevent(kFrameHidId), samples::kBootKeyboardDescriptor);
    sysfs.AddHidraw(usb, 2, HidUevent(kFrameHidId), samples::kTouchFrameDescriptor);
    sysfs.AddHidraw(usb, 1, HidUevent(kFrameHidId), {});  // descriptor unreadable
    sysfs.AddHidraw(usb, 3, HidUevent(kFrameHidId), {0x05, 0x01, 0x09, 0x01, 0xA1, 0x00, 0xC0});  // no application

    EXPECT_THAT(sysfs.Backend().ListInterfaces(),
                ElementsAre("/dev/hidraw1", "/dev/hidraw2&col01", "/dev/hidraw2&col02", "/dev/hidraw2&col03",
                            "/dev/hidraw3", "/dev/hidraw10"));
}

TEST(HidrawBackendTest, EveryCollectionPathHasTheNodesAttributes)
{
    FakeSysfs sysfs;
    sysfs.AddHidraw(sysfs.AddUsbDevice("1-1", "0203"), 2, HidUevent(kFrameHidId), samples::kTouchFrameDescriptor);
    auto backend = sysfs.Backend();

    // Vendor and product come from the second and third HID_ID fields and the version from the USB
    // parent's bcdDevice "0203"; every collection path of a node maps back to the same answer.
    const HidAttributes frame{0x1101, 0x0001, 0x0203};
    for (const char* path : {"/dev/hidraw2", "/dev/hidraw2&col01", "/dev/hidraw2&col03"})
        EXPECT_EQ(backend.GetAttributes(path), frame) << path;
    EXPECT_EQ(backend.GetAttributes("/dev/hidraw7"), std::nullopt);
}

// The channel lists the interfaces and then asks for the attributes of each until one matches: the
// nodes are listed once for all of it. A node the last listing did not find is looked up afresh.
TEST(HidrawBackendTest, AScanListsTheNodesOnce)
{
    FakeSysfs sysfs;
    const auto usb = sysfs.AddUsbDevice("1-1", "0203");
    sysfs.AddHidraw(usb, 2, HidUevent(kFrameHidId), samples::kTouchFrameDescriptor);
    sysfs.AddHidraw(usb, 3, HidUevent(kFrameHidId), samples::kBootKeyboardDescriptor);
    const auto listings = std::make_shared<std::atomic<int>>(0);
    auto backend = sysfs.Backend(listings);

    for (const std::string& path : backend.ListInterfaces())
        EXPECT_NE(backend.GetAttributes(path), std::nullopt) << path;
    EXPECT_EQ(*listings, 1);

    // hidraw4 appears after the listing, so GetAttributes misses the cached nodes and lists once
    // more, making the count 2.
    sysfs.AddHidraw(usb, 4, HidUevent(kFrameHidId), samples::kBootKeyboardDescriptor);
    EXPECT_EQ(backend.GetAttributes("/dev/hidraw4"), (HidAttributes{0x1101, 0x0001, 0x0203}));
    EXPECT_EQ(*listings, 2);
}

struct AttributesCase {
    std::string name;
    std::string hidUevent;
    std::optional<std::string> usbBcdDevice;  // the HID device sits on a USB device with this bcdDevice
    std::optional<HidAttributes> expected;

    friend void PrintTo(const AttributesCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class HidrawAttributesTest : public ::testing::TestWithParam<AttributesCase> {};

TEST_P(HidrawAttributesTest, ReadsIdentityFromSysfs)
{
    const AttributesCase& c = GetParam();
    FakeSysfs sysfs;
    // Without a USB parent the HID device is placed under a virtual device.
    const auto parent = c.usbBcdDevice ? sysfs.AddUsbDevice("1-4", *c.usbBcdDevice) : sysfs.DevicesDir() / "virtual";
    sysfs.AddHidraw(parent, 0, c.hidUevent, samples::kBootKeyboardDescriptor);

    EXPECT_EQ(sysfs.Backend().GetAttributes("/dev/hidraw0"), c.expected);
}

// Only a well-formed HID_ID with 16-bit vendor and product gives attributes, and bcdDevice is read
// as hex, so "1a0f" gives 0x1A0F. The two cases whose HID_ID starts 0003 and that sit on a USB
// device take its version. The I2C case, the Bluetooth case under a USB parent and the 0003 case
// with no USB device get 0. A missing, empty or non-hex field, a vendor over 0xFFFF, or a garbled
// or empty bcdDevice gives nullopt.
const AttributesCase kAttributesCases[] = {
    {"UsbDevice", HidUevent(kFrameHidId), "0203", HidAttributes{0x1101, 0x0001, 0x0203}},
    {"Bootloader", HidUevent("0003:00001101:0000FFFF"), "1a0f", HidAttributes{0x1101, 0xFFFF, 0x1A0F}},
    {"UsbBusWithoutUsbDevice", HidUevent(kFrameHidId), std::nullopt, HidAttributes{0x1101, 0x0001, 0}},
    {"I2cDevice", HidUevent("0018:000004F3:00002A1C"), std::nullopt, HidAttributes{0x04F3, 0x2A1C, 0}},
    // A Bluetooth device below a USB adapter does not take the adapter's version.
    {"BluetoothBelowUsbAdapter", HidUevent("0005:0000046D:0000B33F"), "0100", HidAttributes{0x046D, 0xB33F, 0}},
    {"NoHidId", "DRIVER=hid-generic\nHID_NAME=Touch\n", "0203", std::nullopt},
    {"HidIdMissingProduct", HidUevent("0003:00001101"), "0203", std::nullopt},
    {"HidIdNotHex", HidUevent("0003:0000110G:00000001"), "0203", std::nullopt},
    {"HidIdEmptyField", HidUevent("0003::00000001"), "0203", std::nullopt},
    {"VendorWiderThan16Bits", HidUevent("0003:00011101:00000001"), "0203", std::nullopt},
    {"BcdDeviceGarbled", HidUevent(kFrameHidId), "02x3", std::nullopt},
    {"BcdDeviceEmpty", HidUevent(kFrameHidId), "", std::nullopt},
};

// Each case's name becomes its test name suffix, so names must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sysfs, HidrawAttributesTest, ::testing::ValuesIn(kAttributesCases),
                         [](const auto& testCase) { return testCase.param.name; });

// Open drops a "&colNN" suffix and opens the node itself; a suffix that is not a collection
// number, such as "&colour", or a node that does not exist gives no handle.
TEST(HidrawBackendTest, OpensTheNodeBehindACollectionPath)
{
    FakeSysfs sysfs;
    const auto node = sysfs.DevicesDir() / "hidraw5";
    fs::create_directories(sysfs.DevicesDir());
    std::ofstream(node).put('\0');
    auto backend = sysfs.Backend();

    EXPECT_NE(backend.Open(node.string() + "&col03").handle, nullptr);
    EXPECT_NE(backend.Open(node.string()).handle, nullptr);
    EXPECT_EQ(backend.Open(node.string() + "&colour").handle, nullptr);
    EXPECT_EQ(backend.Open((sysfs.DevicesDir() / "hidraw6&col01").string()).handle, nullptr);
}

// Another program holding the frame's node (another user's, or root's through sudo) keeps it; so does
// this program's own open handle, until it is closed.
TEST(HidrawBackendTest, AFrameHeldByAnotherOpenIsNotOpenedUntilItIsLetGo)
{
    FakeSysfs sysfs;
    const auto node = sysfs.DevicesDir() / "hidraw5";
    fs::create_directories(sysfs.DevicesDir());
    std::ofstream(node).put('\0');
    auto backend = sysfs.Backend();

    const int elsewhere = open(node.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(elsewhere, 0);
    ASSERT_EQ(flock(elsewhere, LOCK_EX | LOCK_NB), 0);
    // Another descriptor holds an exclusive flock, so Open refuses; this is not reported as access
    // denied.
    const OpenResult refused = backend.Open(node.string());
    EXPECT_EQ(refused.handle, nullptr);
    EXPECT_FALSE(refused.accessDenied);
    close(elsewhere);

    const std::shared_ptr<HidHandle> first = backend.Open(node.string()).handle;
    ASSERT_NE(first, nullptr);
    // The backend's own open handle holds the node exclusively too, so a second Open and a fresh
    // flock both fail.
    EXPECT_EQ(backend.Open(node.string()).handle, nullptr);
    const int other = open(node.c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
    close(other);
    // Close releases the exclusive hold, so the next Open succeeds.
    first->Close();  // its descriptor lives on with `first`
    EXPECT_NE(backend.Open(node.string()).handle, nullptr);
}

// Only a refusal of this user counts as access denied: the user can fix that (the udev rule, or a login
// at the seat), not a node that is gone or broken.
TEST(HidrawBackendTest, SaysWhenTheSystemRefusesThisUserTheNode)
{
    const struct {
        int error;
        bool accessDenied;
    } cases[] = {{EACCES, true}, {EPERM, true}, {ENOENT, false}, {ENODEV, false}, {ENXIO, false}, {EIO, false}};
    for (const auto& c : cases) {
        std::string opened;
        HidrawBackend backend([] { return std::vector<HidrawNode>{}; }, [&](const char* devnode, int) {
            opened = devnode;
            errno = c.error;
            return -1;
        });
        const OpenResult result = backend.Open("/dev/hidraw2&col03");
        // The opener gets the node's path with the collection suffix removed.
        EXPECT_EQ(opened, "/dev/hidraw2") << c.error;
        EXPECT_EQ(result.handle, nullptr) << c.error;
        EXPECT_EQ(result.accessDenied, c.accessDenied) << c.error;
    }
}

}  // namespace
}  // namespace zorvane
