// What the benchmarks of record files set up first: a message from the
// store ends the run, since a failed save or load would void the figures;
// and a scratch folder in the current folder, so that saves go to the disk
// the benchmark runs on (a /tmp in memory would flush nothing).
#pragma once

#include <string>

// Ends the run with the reason on stderr.
[[noreturn]] void Fail(const std::string& what);

class RecordFileScratch {
public:
    RecordFileScratch();
    ~RecordFileScratch();
    RecordFileScratch(const RecordFileScratch&) = delete;
    RecordFileScratch& operator=(const RecordFileScratch&) = delete;

    const std::string& Folder() const { return m_folder; }
    // The path of a file in the folder; ends the run when a record file
    // name cannot hold it.
    std::string File(const std::string& name) const;

private:
    std::string m_folder;
};
