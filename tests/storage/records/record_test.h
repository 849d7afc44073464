#pragma once

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "core/memory.h"
#include "storage/records/record_files.h"
#include "storage/records/records.h"
#include "support/temp_folder.h"

namespace loom {

/// What a file holds, by record number.
using RecordContents = std::map<uint16_t, Bytes>;

/// Bytes that do not compress.
inline Bytes noiseBytes(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (uint8_t& byte : bytes) byte = random();
    return bytes;
}

/// A record manager without open files, and a folder for them.
class RecordTest : public testing::Test {
protected:
    static constexpr Flags<RmOpen> kEditing = RmOpen::Writable | RmOpen::WriteThrough | RmOpen::AcceptEmpty;

    RecordTest() {
        memInitBudget();
        rmInit();
    }
    ~RecordTest() override { rmCloseAll(); }

    static RecordId id(uint16_t number) { return {kCourseFile, number}; }

    Error open(std::string_view name, Flags<RmOpen> flags = kEditing) const {
        return rmOpenFile(folder.ref(name), kCourseFile, flags, FileSignature::Course);
    }

    /// Makes the open file hold just these records, touching only those that differ.
    static Error become(const RecordContents& contents) {
        for (const RecordId record : rmRecordIds(kCourseFile)) {
            if (!contents.contains(record.number())) rmDeleteRecord(record);
        }
        for (const auto& [number, bytes] : contents) {
            if (const Result<Bytes> now = rmCopyRecord(id(number)); now && *now == bytes) continue;
            if (const Error error = rmPutRecord(id(number), RecordType::RawData, bytes); failed(error))
                return error;
        }
        return Error::None;
    }

    /// Writes a new file and closes it.
    void create(std::string_view name, const RecordContents& contents) const {
        folder.write(name);
        ASSERT_EQ(open(name), Error::None);
        ASSERT_EQ(become(contents), Error::None);
        ASSERT_EQ(rmCommitFile(kCourseFile), Error::None);
        ASSERT_EQ(rmCloseFile(kCourseFile), Error::None);
    }

    static Result<RecordContents> contentsOf(FileIndex file) {
        RecordContents contents;
        for (const RecordId record : rmRecordIds(file)) {
            const Result<Bytes> bytes = rmCopyRecord(record);
            if (!bytes) return bytes.error();
            contents[record.number()] = *bytes;
        }
        return contents;
    }

    /// What a container of these bytes holds.
    static Result<RecordContents> parse(ByteView file, FileSignature signature = FileSignature::Course) {
        const FileRef image = fileRefNewMemory();
        Error error = fileRefSetMemoryData(image, copyOf(file));
        if (!failed(error)) error = rmOpenFile(image, kClipFile, {}, signature);
        if (failed(error)) return error;
        Result<RecordContents> contents = contentsOf(kClipFile);
        EXPECT_EQ(rmCloseFile(kClipFile), Error::None);
        return contents;
    }

    Bytes bytesOf(std::string_view name) const { return copyOf(asBytes(folder.read(name))); }

    /// What is on the disk at this moment, whoever has the file open; nothing when it cannot be read.
    std::optional<RecordContents> onDisk(std::string_view name) const {
        const Result<RecordContents> contents = parse(bytesOf(name));
        return contents ? std::optional(*contents) : std::nullopt;
    }

    TempFolder folder;
};

}  // namespace loom
