#include "DeliveryBlock.h"

#include <cstring>

namespace shellnotify {

namespace {

size_t Padded(size_t bytes) { return (bytes + 7) & ~static_cast<size_t>(7); }

void Append(std::vector<unsigned char>* out, const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    out->insert(out->end(), p, p + bytes);
}

void AppendText(std::vector<unsigned char>* out, const std::wstring& text) {
    const size_t bytes = text.size() * sizeof(wchar_t);
    Append(out, text.data(), bytes);
    out->resize(out->size() + (Padded(bytes) - bytes), 0);
}

class Reader {
public:
    Reader(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}
    template <typename T>
    bool Read(T* record) {
        if (m_size - m_offset < sizeof(T)) return false;
        std::memcpy(record, m_data + m_offset, sizeof(T));
        m_offset += sizeof(T);
        return true;
    }
    bool ReadText(uint32_t chars, std::wstring* text) {
        const size_t bytes = static_cast<size_t>(chars) * sizeof(wchar_t);
        if (chars > kMaxBlockBytes || m_size - m_offset < Padded(bytes)) return false;
        text->resize(chars);
        if (bytes) std::memcpy(&(*text)[0], m_data + m_offset, bytes);
        m_offset += Padded(bytes);
        return true;
    }

private:
    const unsigned char* m_data;
    size_t m_size;
    size_t m_offset = 0;
};

}  // namespace

std::vector<unsigned char> DeliveryBlock::Build(const std::vector<FolderChanges>& folders) {
    std::vector<unsigned char> out(sizeof(BlockHeader), 0);
    uint32_t itemCount = 0;
    for (const FolderChanges& folder : folders) {
        const RootRecord root = {folder.overflow ? kRootOverflow : 0u, static_cast<uint32_t>(folder.folder.size())};
        Append(&out, &root, sizeof(root));
        AppendText(&out, folder.folder);
    }
    for (size_t index = 0; index < folders.size(); ++index) {
        for (const PathChange& change : folders[index].changes) {
            const ItemRecord item = {change.firstTick,
                                     change.lastTick,
                                     static_cast<uint32_t>(index),
                                     static_cast<uint32_t>(change.change),
                                     change.directory ? kItemDirectory : 0u,
                                     static_cast<uint32_t>(change.relativePath.size())};
            Append(&out, &item, sizeof(item));
            AppendText(&out, change.relativePath);
            ++itemCount;
        }
        if (out.size() > kMaxBlockBytes) return {};
    }
    if (out.size() > kMaxBlockBytes) return {};
    const BlockHeader header = {kBlockMagic, kBlockVersion, static_cast<uint32_t>(out.size()),
                                static_cast<uint32_t>(folders.size()), itemCount, 0};
    std::memcpy(out.data(), &header, sizeof(header));
    return out;
}

bool DeliveryBlock::Parse(const void* data, size_t size, std::vector<FolderChanges>* folders) {
    folders->clear();
    BlockHeader header;
    Reader head(static_cast<const unsigned char*>(data), size);
    if (!data || !head.Read(&header)) return false;
    if (header.magic != kBlockMagic || header.version != kBlockVersion || header.totalBytes < sizeof(header) ||
        header.totalBytes > size || header.totalBytes > kMaxBlockBytes)
        return false;
    Reader reader(static_cast<const unsigned char*>(data) + sizeof(header), header.totalBytes - sizeof(header));
    std::vector<FolderChanges> parsed;
    for (uint32_t i = 0; i < header.rootCount; ++i) {
        RootRecord root;
        FolderChanges folder;
        if (!reader.Read(&root) || !reader.ReadText(root.pathChars, &folder.folder)) return false;
        folder.overflow = (root.flags & kRootOverflow) != 0;
        parsed.push_back(std::move(folder));
    }
    for (uint32_t i = 0; i < header.itemCount; ++i) {
        ItemRecord item;
        PathChange change = {};
        if (!reader.Read(&item) || !reader.ReadText(item.pathChars, &change.relativePath)) return false;
        if (item.root >= parsed.size() || item.change < static_cast<uint32_t>(NetChange::Created) ||
            item.change > static_cast<uint32_t>(NetChange::Updated))
            return false;
        change.change = static_cast<NetChange>(item.change);
        change.firstTick = item.firstTick;
        change.lastTick = item.lastTick;
        change.directory = (item.flags & kItemDirectory) != 0;
        parsed[item.root].changes.push_back(std::move(change));
    }
    folders->swap(parsed);
    return true;
}

}  // namespace shellnotify
