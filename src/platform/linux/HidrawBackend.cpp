/*
 * Lists the hidraw nodes in numeric node order and gives each top-level collection in a node's
 * report descriptor its own interface path: the node name plus "&colNN". A listing keeps each
 * node's sysfs path under a lock. Attribute and descriptor queries map a path back to its node and
 * look it up there, re-running the lister for nodes not listed. Opening strips the suffix, opens
 * the node non-blocking and takes an exclusive flock on it.
 */
#include "platform/linux/HidrawBackend.h"

#include "platform/linux/HidrawHandle.h"
#include "platform/linux/HidrawSysfs.h"
#include "platform/linux/ReportDescriptor.h"
#include "platform/linux/UdevHidrawLister.h"

#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string_view>
#include <utility>

namespace zorvane {
namespace {

constexpr std::string_view kCollectionMarker = "&col";

// The number a node name ends in (hidraw10 -> 10); names without one sort last.
unsigned NodeNumber(std::string_view devnode)
{
    // For "hidraw10" digits start at 6; an all-digit name gives npos + 1, which wraps to 0, so the
    // whole name is parsed.
    const auto digits = devnode.find_last_not_of("0123456789") + 1;
    unsigned number = 0;
    const auto [end, error] = std::from_chars(devnode.data() + digits, devnode.data() + devnode.size(), number);
    // A name with no trailing digits leaves an empty range, and a number too large overflows; both
    // sort last.
    if (error != std::errc() || end != devnode.data() + devnode.size())
        return std::numeric_limits<unsigned>::max();
    return number;
}

std::string CollectionPath(const std::string& devnode, std::size_t collection)
{
    char suffix[16];
    // Two-digit padding: collection 3 of "/dev/hidraw2" gives "/dev/hidraw2&col03"; collection 100
    // gives three digits, which `DevnodeOf` still accepts.
    std::snprintf(suffix, sizeof suffix, "&col%02zu", collection);
    return devnode + suffix;
}

// The device node behind an interface path: the path without its `&colNN` suffix.
std::string_view DevnodeOf(std::string_view path)
{
    // Only the last "&col" counts, and only when all that follows it is digits;
    // "/dev/hidraw2&colx" is returned whole.
    const auto marker = path.rfind(kCollectionMarker);
    if (marker == std::string_view::npos)
        return path;
    const auto number = path.substr(marker + kCollectionMarker.size());
    const bool isSuffix = !number.empty() && number.find_first_not_of("0123456789") == std::string_view::npos;
    return isSuffix ? path.substr(0, marker) : path;
}

}  // namespace

std::vector<std::string> InterfacePathsOf(const HidrawNode& node)
{
    const auto collections = ParseTopLevelCollections(ReadReportDescriptor(node.syspath)).size();
    // A descriptor with zero or one collection keeps the bare node as its only path.
    if (collections <= 1)
        return {node.devnode};
    std::vector<std::string> paths;
    for (std::size_t collection = 1; collection <= collections; ++collection)
        paths.push_back(CollectionPath(node.devnode, collection));
    return paths;
}

int HidrawBackend::SystemOpen(const char* devnode, int flags) { return open(devnode, flags); }

HidrawBackend::HidrawBackend(HidrawLister lister, OpenCall open)
    : lister_(std::move(lister))
    , open_(std::move(open))
{
}

std::shared_ptr<HidrawBackend> HidrawBackend::WithUdev()
{
    return std::make_shared<HidrawBackend>(ListHidrawNodesWithUdev);
}

std::vector<HidrawNode> HidrawBackend::SortedNodes() const
{
    auto nodes = lister_();
    // Sorted by number, then by name: hidraw2 before hidraw10, and numberless names ordered by
    // their text.
    std::ranges::sort(nodes, {}, [](const HidrawNode& node) {
        return std::pair(NodeNumber(node.devnode), std::string_view(node.devnode));
    });
    return nodes;
}

std::vector<std::string> HidrawBackend::ListInterfaces()
{
    std::vector<std::string> paths;
    std::map<std::string, std::string, std::less<>> syspaths;
    for (HidrawNode& node : SortedNodes()) {
        auto nodePaths = InterfacePathsOf(node);
        paths.insert(paths.end(), std::make_move_iterator(nodePaths.begin()), std::make_move_iterator(nodePaths.end()));
        // The node's fields are moved only after `InterfacePathsOf` has read them; for a repeated
        // devnode, `emplace` keeps the first sysfs path.
        syspaths.emplace(std::move(node.devnode), std::move(node.syspath));
    }
    // The map is built without the lock and swapped in whole, so a concurrent `SyspathOf` sees
    // either the old listing or the new one; nodes gone since the last listing drop out.
    std::lock_guard guard(listedLock_);
    listedSyspaths_ = std::move(syspaths);
    return paths;
}

std::optional<HidAttributes> HidrawBackend::GetAttributes(const std::string& path)
{
    const auto syspath = SyspathOf(DevnodeOf(path));
    if (!syspath)
        return std::nullopt;
    return ReadHidrawAttributes(*syspath);
}

std::optional<std::string> HidrawBackend::SyspathOf(std::string_view devnode)
{
    {
        std::lock_guard guard(listedLock_);
        // The transparent `std::less<>` lets the lookup use the string_view without building a
        // string.
        if (const auto listed = listedSyspaths_.find(devnode); listed != listedSyspaths_.end())
            return listed->second;
    }
    // Covers nodes absent from the last listing, or every node before any listing; what this finds
    // is not stored.
    for (HidrawNode& node : lister_()) {
        if (node.devnode == devnode)
            return std::move(node.syspath);
    }
    return std::nullopt;
}

OpenResult HidrawBackend::Open(const std::string& path)
{
    // Every collection path of one node opens the same device file.
    const int fd = open_(std::string(DevnodeOf(path)).c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // The second field is true only for EACCES or EPERM; the errno is passed on either way.
        return {nullptr, error == EACCES || error == EPERM, error};
    }
    // One program talks to a frame at a time, whoever runs it: the lock on the node itself reaches
    // other users and root, whose runtime folders (and frame locks) are their own.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        // The descriptor is closed when the node is already locked, so the failed open keeps
        // nothing.
        close(fd);
        return {nullptr, false, error};
    }
    return {HidrawHandle::Adopt(fd)};
}

std::optional<std::vector<std::uint8_t>> HidrawBackend::GetReportDescriptor(const std::string& path)
{
    const auto syspath = SyspathOf(DevnodeOf(path));
    if (!syspath)
        return std::nullopt;
    std::vector<std::uint8_t> descriptor = ReadReportDescriptor(*syspath);
    // A descriptor that reads as empty is reported like an unknown node.
    if (descriptor.empty())
        return std::nullopt;
    return descriptor;
}

}  // namespace zorvane
