/*
 * Resolves data file names to real paths and reads the files, using either a root set by the
 * program or the shared resolver. Both read methods go through Resolve, so its checks apply to
 * them as well. The chosen root is shared state behind one lock.
 */
#include "graphics/DataFiles.h"

#include "platform/DataPath.h"
#include "platform/FileReader.h"

#include <memory>
#include <mutex>

namespace {

std::mutex gRootLock;
std::shared_ptr<DataPath> gCustom;   // set by SetRoot; the shared resolver otherwise

} // namespace

void DataFiles::SetRoot(const std::string& root)
{
    std::lock_guard<std::mutex> hold(gRootLock);
    gCustom = root.empty() ? nullptr : std::make_shared<DataPath>(root);
}

std::string DataFiles::Root()
{
    std::lock_guard<std::mutex> hold(gRootLock);
    return gCustom ? gCustom->Root() : DataPath::Shared().Root();
}

std::string DataFiles::Resolve(const std::string& name)
{
    // The copied pointer keeps this resolver alive if SetRoot replaces it meanwhile, and lets the
    // lookup run without holding the lock.
    std::shared_ptr<DataPath> custom;
    {
        std::lock_guard<std::mutex> hold(gRootLock);
        custom = gCustom;
    }
    std::optional<std::string> path = custom ? custom->Lookup(name) : DataPath::Resolve(name);
    if (!path || !FileReader::IsRegularFile(*path)) return {};
    return *path;
}

bool DataFiles::Read(const std::string& name, std::vector<uint8_t>& out, size_t maxBytes)
{
    std::string path = Resolve(name);
    if (path.empty()) return false;
    return FileReader::ReadAll(path, out, maxBytes);
}

bool DataFiles::ReadPrefix(const std::string& name, std::vector<uint8_t>& out, size_t maxBytes)
{
    std::string path = Resolve(name);
    if (path.empty()) return false;
    return FileReader::ReadPrefix(path, out, maxBytes);
}
