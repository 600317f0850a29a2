/*
 * Works out the disks that a power cut may leave after part of a recorded save, and converts disks
 * to and from real folders. ForEachPowerCut asks ExposureOf which of the first steps are already
 * durable, then pairs each allowed choice of the other name changes (KeptNames) with each reach of
 * the other writes (WriteChoices). DiskAfter replays a pair on the start disk, and KeyOf tells
 * whether that disk was visited before. Snapshot can supply the start disk, and Materialise lays a
 * result out for a real reader. Names are compared as full path strings, so steps and snapshot
 * must spell them alike.
 */
#include "tests/scores/crash/power_cut.h"

#include "tests/file_bytes.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include <sys/stat.h>

namespace velmor::crashtest {

namespace fs = std::filesystem;

namespace {

// A write may be cut at multiples of this, counted from the start of the file and not of the
// write.
constexpr std::uint64_t Sector = 512;
// Each optional name change doubles the choices, so 16 of them already mean 65,536.
constexpr std::size_t MostNameChanges = 16;
constexpr std::size_t MostWriteCombinations = 4096;

bool ChangesNames(Change change) {
    switch (change) {
    case Change::Create:
    case Change::Rename:
    case Change::Remove:
    case Change::Link:
    case Change::MakeFolder:
    case Change::RemoveFolder:
    case Change::MakeLink:
        return true;
    default:
        return false;
    }
}

bool ChangesBytes(Change change) {
    return change == Change::Write || change == Change::Truncate;
}

// A rename or a link touches two names, and both its durability and its needs are judged for each
// of them.
std::vector<std::string> NamesOf(const Step& step) {
    if (step.change == Change::Rename || step.change == Change::Link) {
        return {step.path, step.other};
    }
    return {step.path};
}

std::string FolderOf(const std::string& name) {
    return fs::path(name).parent_path().string();
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// What a power cut may take from the first `done` steps: which are durable already, and which
// earlier changes each name change needs.
struct Exposure {
    // Indexed by step, like needs; it stays false for a step that changes neither names nor bytes.
    std::vector<bool> durable;
    std::vector<std::vector<std::size_t>> needs;
    std::vector<std::size_t> optionalNames;                  // name changes not durable, in order
    std::map<Inode, std::vector<std::size_t>> optionalBytes; // per file, in order
};

// Looks only at steps after `from` and before `done`, since a flush recorded later has not
// happened yet at the cut. With from = done - 1 the range is empty and the answer is false.
bool FlushedLater(const std::vector<Step>& steps, std::size_t from, std::size_t done,
                  const std::function<bool(const Step&)>& flushes) {
    return std::any_of(steps.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                       steps.begin() + static_cast<std::ptrdiff_t>(done), flushes);
}

Exposure ExposureOf(const std::vector<Step>& steps, std::size_t done) {
    Exposure exposure;
    exposure.durable.resize(done);
    exposure.needs.resize(done);
    for (std::size_t index = 0; index < done; ++index) {
        const Step& step = steps[index];
        if (step.change == Change::Unmodeled) {
            throw std::runtime_error("a call the replay does not model: " + step.path);
        }
        if (ChangesBytes(step.change)) {
            // Matched by inode and not by path, so a flush still counts when the file was renamed
            // between the write and the flush.
            exposure.durable[index] = FlushedLater(steps, index, done, [&](const Step& later) {
                return later.change == Change::FlushFile && later.inode == step.inode;
            });
            if (!exposure.durable[index]) {
                exposure.optionalBytes[step.inode].push_back(index);
            }
        }
        if (!ChangesNames(step.change)) {
            continue;
        }
        const std::vector<std::string> names = NamesOf(step);
        // Each name needs a flush of its own folder: after a rename from a/x to b/y, flushing b
        // alone leaves the rename optional.
        exposure.durable[index] = std::all_of(names.begin(), names.end(), [&](const auto& name) {
            return FlushedLater(steps, index, done, [&](const Step& later) {
                return later.change == Change::FlushFolder && later.path == FolderOf(name);
            });
        });
        if (!exposure.durable[index]) {
            exposure.optionalNames.push_back(index);
        }
        // The test comes before the decrement, so the body sees index - 1 down to 0 and nothing at
        // all for the first step.
        for (std::size_t earlier = index; earlier-- > 0;) {
            const Step& before = steps[earlier];
            if (!ChangesNames(before.change)) {
                continue;
            }
            const std::vector<std::string> touched = NamesOf(before);
            const bool sameName = std::any_of(names.begin(), names.end(), [&](const auto& name) {
                return Contains(touched, name);
            });
            // Looking for the direct parent is enough: the making of that folder has its own need
            // of the folder above it.
            const bool folderMade = before.change == Change::MakeFolder &&
                                    std::any_of(names.begin(), names.end(), [&](const auto& name) {
                                        return FolderOf(name) == before.path;
                                    });
            if (sameName || folderMade) {
                exposure.needs[index].push_back(earlier);
            }
        }
    }
    // The limit also keeps the shift by this count in ForEachPowerCut within 32 bits.
    if (exposure.optionalNames.size() > MostNameChanges) {
        throw std::runtime_error("too many name changes not yet durable at one point");
    }
    return exposure;
}

// Which name changes a choice of the optional ones keeps; false when the choice keeps a change
// without one it needs (the same disk comes from a smaller choice).
bool KeptNames(const Exposure& exposure, std::uint32_t choice, std::vector<bool>& kept) {
    kept.assign(exposure.durable.size(), false);
    std::size_t optional = 0;
    for (std::size_t index = 0; index < kept.size(); ++index) {
        // Needs point only at earlier steps, so kept is already decided for each of them.
        const bool needsKept =
            std::all_of(exposure.needs[index].begin(), exposure.needs[index].end(),
                        [&](std::size_t need) { return kept[need]; });
        if (optional < exposure.optionalNames.size() && exposure.optionalNames[optional] == index) {
            // The lowest bit belongs to the first optional change: with three of them, choice 2
            // keeps only the second.
            const bool chosen = ((choice >> optional++) & 1U) != 0;
            if (chosen && !needsKept) {
                return false;
            }
            kept[index] = chosen;
        } else {
            // A flushed change can still be lost: a file created in a new folder and flushed there
            // goes with the folder when the folder's own name was not flushed.
            kept[index] = exposure.durable[index] && needsKept;
        }
    }
    return true;
}

// How far a file's writes not yet durable reach: the last kept (none when negative) and the
// bytes kept of it.
struct Reach {
    std::ptrdiff_t last = -1;
    std::uint64_t bytes = 0;
};

// Lists every point at which one file's optional writes may stop, starting with none kept. A
// single write of 1,200 bytes at offset 0 gives four reaches: nothing, 512, 1,024 and all 1,200
// bytes.
std::vector<Reach> ReachesOf(const std::vector<Step>& steps,
                             const std::vector<std::size_t>& writes) {
    std::vector<Reach> reaches{Reach{}};
    for (std::size_t position = 0; position < writes.size(); ++position) {
        const Step& step = steps[writes[position]];
        const auto last = static_cast<std::ptrdiff_t>(position);
        if (step.change == Change::Write) {
            const std::uint64_t end = step.offset + step.bytes.size();
            // The first boundary strictly after the offset, so no cut keeps zero bytes: 100 bytes
            // at offset 500 are cut after 12, at byte 512 of the file.
            for (std::uint64_t cut = (step.offset / Sector + 1) * Sector; cut < end;
                 cut += Sector) {
                reaches.push_back(Reach{last, cut - step.offset});
            }
        }
        // The whole write, or a truncation, which carries no bytes and is either kept or lost.
        reaches.push_back(Reach{last, step.bytes.size()});
    }
    return reaches;
}

// Replays one step; bytes says how much of a write landed, and the other changes ignore it. The
// caller must apply steps in their recorded order, because each builds on the names and bytes left
// by the ones before.
void Apply(Disk& disk, const Step& step, std::uint64_t bytes) {
    switch (step.change) {
    case Change::Create:
        disk.names[step.path] = {Disk::Kind::File, step.inode, {}};
        disk.data[step.inode].clear();
        break;
    case Change::Write: {
        std::string& data = disk.data[step.inode];
        // Never shrinks the file: bytes beyond a write stay, and a gap before it, left by a lost
        // earlier write, is filled with zero bytes.
        data.resize(std::max<std::uint64_t>(data.size(), step.offset + bytes));
        std::copy_n(step.bytes.begin(), bytes,
                    data.begin() + static_cast<std::ptrdiff_t>(step.offset));
        break;
    }
    case Change::Truncate:
        // For this change the step's offset holds the new size, not a position.
        disk.data[step.inode].resize(step.offset);
        break;
    case Change::Rename:
        if (const auto from = disk.names.find(step.path); from != disk.names.end()) {
            // Copied out first, since erasing the entry ends the life of what `from` points at.
            const Disk::Node node = from->second;
            disk.names.erase(from);
            disk.names[step.other] = node;
        }
        break;
    case Change::Link:
        if (const auto from = disk.names.find(step.path); from != disk.names.end()) {
            disk.names[step.other] = from->second;
        }
        break;
    case Change::Remove:
    case Change::RemoveFolder:
        // Only the name goes; the bytes stay under their inode, as another hard link may still
        // name them.
        disk.names.erase(step.path);
        break;
    case Change::MakeFolder:
        disk.names[step.path] = {Disk::Kind::Folder, 0, {}};
        break;
    case Change::MakeLink:
        disk.names[step.path] = {Disk::Kind::Link, 0, step.other};
        break;
    default:
        break;
    }
}

// Every way the writes not yet durable may have reached the disk, one file's reach combined with
// every other's.
class WriteChoices {
public:
    // Keeps a reference to steps and pointers into exposure, so both must outlive this object. The
    // files' reaches multiply: 4 for one and 2 for another give 8 combinations, and no optional
    // writes at all still give one.
    WriteChoices(const std::vector<Step>& steps, const Exposure& exposure) : m_steps(steps) {
        for (const auto& [inode, indices] : exposure.optionalBytes) {
            m_reaches.push_back(ReachesOf(steps, indices));
            m_writes.push_back(&indices);
            m_combinations *= m_reaches.back().size();
        }
        if (m_combinations > MostWriteCombinations) {
            throw std::runtime_error(
                "too many combinations of writes not yet durable at one point");
        }
    }

    std::size_t combinations() const { return m_combinations; }

    // The bytes that each optional write of the combination kept, by its step; a write not
    // there is lost.
    std::map<std::size_t, std::uint64_t> written(std::size_t combination) const {
        std::map<std::size_t, std::uint64_t> kept;
        for (std::size_t file = 0; file < m_reaches.size(); ++file) {
            // The combination is read as a number with one digit per file. With 3 and 2 reaches,
            // combination 4 picks reach 1 of the first file (4 % 3) and reach 1 of the second (4 /
            // 3 = 1).
            const Reach reach = m_reaches[file][combination % m_reaches[file].size()];
            combination /= m_reaches[file].size();
            for (std::ptrdiff_t position = 0; position <= reach.last; ++position) {
                const std::size_t index = (*m_writes[file])[static_cast<std::size_t>(position)];
                // Only the last kept write may be cut; those before it in the same file are whole.
                kept[index] = position == reach.last ? reach.bytes : m_steps[index].bytes.size();
            }
        }
        return kept;
    }

private:
    const std::vector<Step>& m_steps;
    std::vector<std::vector<Reach>> m_reaches;
    std::vector<const std::vector<std::size_t>*> m_writes;
    std::size_t m_combinations = 1;
};

// The disk after the steps that a power cut kept: the name changes kept, and each write durable
// or kept as written says.
Disk DiskAfter(const Disk& start, const std::vector<Step>& steps, const Exposure& exposure,
               const std::vector<bool>& kept, const std::map<std::size_t, std::uint64_t>& written) {
    Disk disk = start;
    // Name changes and writes are replayed together in recorded order, so a write finds its file
    // already created and a rename finds the name made before it.
    for (std::size_t index = 0; index < kept.size(); ++index) {
        const Step& step = steps[index];
        if (ChangesNames(step.change) && kept[index]) {
            Apply(disk, step, 0);
        } else if (ChangesBytes(step.change) && exposure.durable[index]) {
            Apply(disk, step, step.bytes.size());
        } else if (const auto part = written.find(index); part != written.end()) {
            Apply(disk, step, part->second);
        }
    }
    return disk;
}

// The disk's names and the bytes of the files they name: equal keys, equal disks.
std::string KeyOf(const Disk& disk) {
    std::string key;
    for (const auto& [name, node] : disk.names) {
        key += name;
        key += '\0';
        key += std::to_string(static_cast<int>(node.kind)) + node.target;
        key += '\0';
        if (node.kind == Disk::Kind::File) {
            const auto data = disk.data.find(node.inode);
            // The inode is part of the key, so two names of one file differ from two files with
            // equal bytes. Bytes that no name leads to are left out, since no reader could see
            // them.
            key += std::to_string(node.inode) + ':';
            key += data != disk.data.end() ? data->second : std::string{};
        }
        key += '\n';
    }
    return key;
}

} // namespace

// Files are keyed by their real inode numbers, which is also how the recording numbers files it
// did not see created, so later steps on them find their bytes here.
Disk Snapshot(const fs::path& root) {
    Disk disk;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().string();
        // Looks at a link itself and not at what it points to, so a link to a folder is kept as a
        // link.
        const fs::file_status status = entry.symlink_status();
        if (fs::is_symlink(status)) {
            disk.names[name] = {Disk::Kind::Link, 0, fs::read_symlink(entry.path()).string()};
        } else if (fs::is_directory(status)) {
            disk.names[name] = {Disk::Kind::Folder, 0, {}};
        } else {
            struct stat held {};
            ::lstat(name.c_str(), &held);
            disk.names[name] = {Disk::Kind::File, held.st_ino, {}};
            disk.data[held.st_ino] = filebytes::ReadBytes(entry.path());
        }
    }
    return disk;
}

void Materialise(const Disk& disk, const fs::path& root) {
    for (const auto& entry : fs::directory_iterator(root)) {
        fs::remove_all(entry.path());
    }
    std::map<Inode, std::string> firstName;
    // The map is sorted by path and a folder's path is the beginning of every path in it, so each
    // folder is made before its contents.
    for (const auto& [name, node] : disk.names) {
        switch (node.kind) {
        case Disk::Kind::Folder:
            fs::create_directory(name);
            break;
        case Disk::Kind::Link:
            fs::create_symlink(node.target, name);
            break;
        case Disk::Kind::File:
            // A second name of the same inode becomes a hard link, so that a later write through
            // one name shows under the other as it would on the real disk.
            if (const auto first = firstName.find(node.inode); first != firstName.end()) {
                fs::create_hard_link(first->second, name);
            } else {
                const auto data = disk.data.find(node.inode);
                filebytes::WriteBytes(name, data != disk.data.end() ? data->second : "");
                firstName[node.inode] = name;
            }
            break;
        }
    }
}

std::string Listing(const Disk& disk, const fs::path& root) {
    std::string listing;
    for (const auto& [name, node] : disk.names) {
        // Worked out from the text alone, so the disk described need not be laid out under root.
        listing += "  " + fs::path(name).lexically_relative(root).string();
        if (node.kind == Disk::Kind::Link) {
            listing += " -> " + node.target;
        } else if (node.kind == Disk::Kind::File) {
            const auto data = disk.data.find(node.inode);
            listing +=
                ": " + std::to_string(data != disk.data.end() ? data->second.size() : 0) + " bytes";
        }
        listing += '\n';
    }
    return listing;
}

std::size_t ForEachPowerCut(const Disk& start, const std::vector<Step>& steps, std::size_t done,
                            std::set<std::string>& seen,
                            const std::function<void(const Disk&)>& visit) {
    const Exposure exposure = ExposureOf(steps, done);
    const WriteChoices writes(steps, exposure);
    std::size_t visited = 0;
    std::vector<bool> kept;
    // Choice 0 loses every optional name change and the highest choice keeps them all.
    for (std::uint32_t choice = 0; choice < (1U << exposure.optionalNames.size()); ++choice) {
        if (!KeptNames(exposure, choice, kept)) {
            continue;
        }
        for (std::size_t combination = 0; combination < writes.combinations(); ++combination) {
            const Disk disk = DiskAfter(start, steps, exposure, kept, writes.written(combination));
            // The caller owns seen and may pass it for several cut points, so a disk that comes up
            // again at a later point is neither visited nor counted.
            if (seen.insert(KeyOf(disk)).second) {
                ++visited;
                visit(disk);
            }
        }
    }
    return visited;
}

std::string Described(const Step& step, const fs::path& root) {
    // Indexed by the numeric value of Change, so the words must stay in the order of that enum,
    // with one for each value.
    static const char* const Words[] = {
        "create",    "write",          "truncate",    "flush file",  "flush folder",
        "rename",    "remove",         "link",        "make folder", "remove folder",
        "make link", "unmodeled call", "save returns"};
    auto shown = [&](const std::string& path) {
        return path.empty() ? path : fs::path(path).lexically_relative(root).string();
    };
    std::string text = Words[static_cast<int>(step.change)];
    if (step.change == Change::SaveEnded) {
        return text + (step.saved ? " saved" : " failed");
    }
    text.append(" ").append(shown(step.path));
    if (step.change == Change::Rename || step.change == Change::Link) {
        text.append(" to ").append(shown(step.other));
    }
    if (step.change == Change::Write) {
        text.append(" ").append(std::to_string(step.bytes.size()));
        text.append(" bytes at ").append(std::to_string(step.offset));
    }
    if (step.change == Change::Truncate) {
        text.append(" to ").append(std::to_string(step.offset)).append(" bytes");
    }
    return text;
}

} // namespace velmor::crashtest
