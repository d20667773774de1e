#pragma once
// Whom the program trusts with its set-up: the program folder, the files it
// reads its set-up from (data-source map, settings, masks, connections) and
// every folder above them. A path is trusted when it belongs to the user who
// runs the program (or to root) and no other account can change it, by its
// mode or by its access ACL after the mask, as ssh's strict modes have it.
// Also where the program makes its own files and folders: for the user alone
// whatever the umask, so an inherited default ACL gives no one else a right.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace trust {

// An account's entry in the password database; empty fields when it has none.
struct Account {
    std::string name;
    std::string home;
};
Account AccountOf(uid_t uid);
// The account's name, or its number when it has none.
std::string AccountName(uid_t uid);

// A group that can write, as the group and password databases tell of it:
// every entry with its id (a directory service or `groupadd -o` can give one
// id several), their member lists joined, and the accounts found with it as
// their primary group (every account the password database lists; a
// directory service may list none of its own).
struct GroupMembers {
    bool known = false;                // the group exists
    std::vector<std::string> names;    // the name of each entry with its id
    std::vector<std::string> listed;   // their member lists
    std::vector<uid_t> primaryOf;      // the accounts found whose primary group it is
    std::vector<std::string> primaryNames;  // their names, where they have one
};
GroupMembers MembersOf(gid_t gid);

// An account the program trusts with its set-up (the user, root).
struct TrustedAccount {
    uid_t uid;
    gid_t gid;         // its primary group
    std::string name;  // "" when the password database has no entry
};

// True when the group is the private group of one of the accounts: that
// account's primary group, every entry with its id carrying its name and
// listing no member but it, and no other account found has it as primary
// group. Any other group (users, a domain's group, one listing someone
// else) holds others.
bool PrivateGroup(gid_t gid, const GroupMembers& group, const std::vector<TrustedAccount>& accounts);

// How a path is judged.
enum class Role {
    OwnFolder,    // the program folder: the user's own, no one else writes
    FolderAbove,  // a folder above: the user's or root's; sticky passes
    File,         // a set-up file: the user's or root's, no one else writes
};

// One path that fails, and what would set it right.
struct Fault {
    std::string path;
    std::string reason;
    bool chmod = false;    // its mode lets the group or anyone write: chmod go-w
    bool setfacl = false;  // a named user or group of its ACL writes: setfacl -b
    bool root = false;     // root's: not the user's to mend
    // Nothing above mends it, but removing what a set-up name holds in the
    // program folder does: files, links and FIFOs (rm), an empty folder
    // (rmdir).
    std::vector<std::string> rm;
    std::vector<std::string> rmdir;
};

// Adds what keeps `path` from being trusted in its role; a path met before
// in `faults` is not added twice. The path is taken as it is written.
void Check(const std::string& path, Role role, std::vector<Fault>& faults);

// Works `path` out as the kernel does when it opens it: one name at a time
// from / (a relative path from the working folder), each link's target
// spliced in (an absolute one from /), ".." to the parent of the folder
// reached, so after a link to that of its target; more than 40 links is a
// fault. Every folder a name is looked up in is judged as a folder above,
// every link must be the user's or root's, and what the path leads to is
// judged in its role. Adds the faults and returns the real path, the one to
// open ("" when it cannot be worked out). A set-up file that is missing is
// absent, no fault: its real path is returned. With `rest`, a missing folder (and what follows it, plain
// names only) is no fault either: the real path of the folder it would lie
// in is returned and the names to make below it go in `rest`.
std::string CheckChain(const std::string& path, Role role, std::vector<Fault>& faults, std::string* rest = nullptr);

// CheckChain for a set-up name in the program folder: where no change of
// mode mends what the name holds, in a folder of the user's, its removal
// (rm, or rmdir for an empty folder) is the way out. Paths the user names
// (VAR_DATASOURCES, VAR_DATA_DIR) are never offered for removal.
std::string CheckSetUpName(const std::string& path, std::vector<Fault>& faults);

// A set-up file may be read: it is trusted, and so is every folder on its
// way. False also when it cannot be looked at; readers take such a file as
// absent.
bool TrustedFile(const std::string& path);

// The bytes of a set-up file that may be read, read from its real path
// without following a link there nor waiting on a FIFO; nothing when it is
// missing, is not trusted, or is no regular file.
std::optional<std::string> ReadTrustedFile(const std::string& path);

// The one refusal for every fault: "<subject>: <reasons>. <way out>". A
// command is printed only where running it takes nothing from anyone else:
// chmod go-w and setfacl -b for the faults of `own` (real paths of the
// user's own folders and files) that the user owns, rm and rmdir for what a
// set-up name holds (CheckSetUpName). Every other fault is left to
// `otherWay` ("indique ..."), said in words; where commands mend only part,
// the words follow them for the rest.
std::string Refusal(const std::string& subject, const std::vector<Fault>& faults, const std::string& otherWay,
                    const std::vector<std::string>& own = {});

// The path as a POSIX shell reads it back: as it is when it holds only
// characters the shell leaves alone, else in single quotes.
std::string ShellQuoted(const std::string& path);

// Opens `path` for writing (flags as open(2): O_TRUNC, O_APPEND...), making
// it 0600 when missing whatever the umask; -1 with errno on failure. A file
// it makes is for the user alone, also under a default ACL.
int OpenOwnFile(const std::string& path, int flags);

// Makes an empty file for the user alone (0600) unless it exists; false with
// errno on failure.
bool TouchOwnFile(const std::string& path);

// Makes the folder (0700 whatever the umask) when missing; false with errno
// on failure, true when it exists already.
bool MakeOwnFolder(const std::string& path);

}  // namespace trust
