#include "core/db/Rotation.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "core/base/AppPaths.h"
#include "core/base/DurableFiles.h"
#include "core/base/Numbers.h"
#include "core/db/Database.h"
#include "core/db/Schema.h"

namespace korvane {

namespace fs = std::filesystem;

namespace {

struct RotationFiles {
  RotationFiles(const AppPaths& paths, Track track)
      : database(paths.trackDatabase(track)),
        backup(paths.trackBackup(track)),
        compacted(paths.compactTarget(track)) {}

  fs::path database;
  fs::path backup;
  fs::path compacted;
};

fs::path withEnding(const fs::path& file, const char* ending) {
  fs::path out = file;
  out += ending;
  return out;
}

// The engine's write-ahead log beside a database and its index.
fs::path logOf(const fs::path& database) {
  return withEnding(database, "-wal");
}
fs::path logIndexOf(const fs::path& database) {
  return withEnding(database, "-shm");
}

// Whether commits wait in the log beside the database, not yet in the file itself.
bool hasLoggedCommits(const fs::path& database) {
  std::error_code ec;
  const auto size = fs::file_size(logOf(database), ec);
  return !ec && size > 0;
}

// Whether `file` was last written after `copy` was made (the copy is made after the file's
// last write, so a copy older than the file is one of an earlier state).
bool writtenAfter(const fs::path& file, const fs::path& copy) {
  std::error_code ec1, ec2;
  const auto written = fs::last_write_time(file, ec1);
  const auto made = fs::last_write_time(copy, ec2);
  return !ec1 && !ec2 && written > made;
}

[[noreturn]] void throwHeldElsewhere(const fs::path& database) {
  throw DatabaseHeldElsewhere("The race database " + database.string() +
                              " is open in another program.");
}

void removeIfThere(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
  if (ec) throw fs::filesystem_error("remove", file, ec);
}

void crashPointForTests(int point) {
  static const int killAt = [] {
    const char* text = std::getenv("KORVANE_KILL_IN_ROTATION");
    return text ? static_cast<int>(readWholeNumber(text).value_or(0)) : 0;
  }();
  if (point == killAt) ::raise(SIGKILL);
}

// The last steps of a rotation, from a whole compacted copy: the database takes the backup's
// name as a second name, then the copy replaces it.
void putCompactedInPlace(const RotationFiles& f, const RotationSteps& steps) {
  const fs::path backupPart = temporaryBeside(f.backup);
  removeIfThere(backupPart);
  crashPointForTests(2);
  // Already so when an exit was cut short just before its last rename (renaming one name of a
  // file over another of the same file would leave both).
  std::error_code ec;
  const bool backedUp = fs::equivalent(f.database, f.backup, ec);
  if (!backedUp) steps.link(f.database, backupPart);
  crashPointForTests(3);
  if (!backedUp) steps.rename(backupPart, f.backup);
  crashPointForTests(4);
  steps.rename(f.compacted, f.database);
  crashPointForTests(5);
}

}  // namespace

RotationSteps RotationSteps::real() {
  RotationSteps steps;
  steps.compact = [](const fs::path& from, const fs::path& to) {
    Database::open(from)->compactInto(to);
    // The copy is written with a rollback journal; it takes the log now, while nothing else
    // holds it: switching at the next start would wait for every program reading it.
    Database::open(to);
  };
  steps.link = [](const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_hard_link(from, to, ec);
    if (ec) {
      // A folder that holds one name per file (some removable and network disks): a copy.
      fs::copy_file(from, to, fs::copy_options::overwrite_existing);
      syncFile(to);
    }
    syncFolder(to.parent_path());
  };
  steps.rename = renameDurably;
  return steps;
}

bool openElsewhere(const fs::path& database) {
  const int fd = ::open(database.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // The engine's shared lock range of the file (its "shared" bytes past the pending byte at
  // 1 GiB); locks of this process never show here, so only other processes count.
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = 0x40000000 + 2;
  probe.l_len = 510;
  const bool held = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  ::close(fd);
  return held;
}

void rotateTrackFiles(const AppPaths& paths, Track track, const RotationSteps& steps) {
  const RotationFiles f(paths, track);
  if (openElsewhere(f.database)) throwHeldElsewhere(f.database);
  const fs::path compactedPart = temporaryBeside(f.compacted);
  // Left by an earlier exit that failed: they would stand in this one's way.
  removeIfThere(f.compacted);
  removeIfThere(compactedPart);

  steps.compact(f.database, compactedPart);
  syncFile(compactedPart);
  crashPointForTests(1);
  steps.rename(compactedPart, f.compacted);

  // Every connection has closed, so the engine has folded its log into the file; a log still
  // there holds commits that are in no file yet, and the database must not leave its name.
  if (hasLoggedCommits(f.database)) {
    // Opened by another program while the copy was made.
    if (openElsewhere(f.database)) throwHeldElsewhere(f.database);
    throw DbError(SQLITE_IOERR, "The log of " + f.database.string() +
                                    " could not be folded into it; the database was left as it "
                                    "is.");
  }
  removeIfThere(logOf(f.database));
  removeIfThere(logIndexOf(f.database));
  if (const auto fault = trackDatabaseFault(f.compacted))
    throw DbError(SQLITE_CORRUPT, "The compacted copy " + f.compacted.string() + " is damaged (" +
                                      *fault + "); the database was left as it is.");

  putCompactedInPlace(f, steps);
}

std::vector<std::string> repairTrackFiles(const AppPaths& paths, Track track,
                                          const RotationSteps& steps) {
  const RotationFiles f(paths, track);
  std::vector<std::string> told;
  // Nothing is ever whole under a temporary name.
  for (const fs::path& file : {f.database, f.backup, f.compacted})
    removeIfThere(temporaryBeside(file));

  std::error_code ec;
  if (fs::exists(f.database, ec)) {
    if (!fs::exists(f.compacted, ec)) return told;
    // An exit cut short once its compacted copy was whole: it is finished, unless the database
    // was written since (commits in its log, or a file newer than the copy) or the copy is not
    // sound, when the copy goes.
    if (hasLoggedCommits(f.database) || writtenAfter(f.database, f.compacted) ||
        trackDatabaseFault(f.compacted)) {
      removeIfThere(f.compacted);
    } else {
      removeIfThere(logOf(f.database));
      removeIfThere(logIndexOf(f.database));
      putCompactedInPlace(f, steps);
    }
    return told;
  }

  // A log without its database cannot be put into any other file.
  removeIfThere(logOf(f.database));
  removeIfThere(logIndexOf(f.database));
  const auto unusable = [&told](const fs::path& file, const std::string& fault) {
    told.push_back("The file " + file.string() +
                   " could not be used to restore the race database: " + fault + ".");
  };
  if (fs::exists(f.compacted, ec)) {
    if (const auto fault = trackDatabaseFault(f.compacted)) {
      unusable(f.compacted, *fault);
    } else {
      steps.rename(f.compacted, f.database);
      told.push_back("The race database " + f.database.string() +
                     " was missing: the last exit was cut short before its compacted copy took "
                     "its place.  The compacted copy " +
                     f.compacted.string() + " is now the race database; nothing was lost.");
      return told;
    }
  }
  if (fs::exists(f.backup, ec)) {
    if (const auto fault = trackDatabaseFault(f.backup)) {
      unusable(f.backup, *fault);
    } else {
      copyThroughTemporary(f.backup, f.database);
      told.push_back("The race database " + f.database.string() +
                     " was missing.  It has been restored from its backup " + f.backup.string() +
                     "; what was stored after that backup was made is not in it.");
    }
  }
  return told;
}

std::optional<std::string> trackDatabaseFault(const fs::path& file) {
  try {
    auto db = Database::openImmutable(file);
    for (const std::string& table : trackTables())
      if (!db->hasTable(table)) return "it has no table " + table;
    const std::string check = db->checkIntegrity();
    if (check != "ok") return check.substr(0, check.find('\n'));
    return std::nullopt;
  } catch (const NumberedError& e) {
    return e.description();
  }
}

}  // namespace korvane
