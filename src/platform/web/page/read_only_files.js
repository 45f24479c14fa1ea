// The program's files in the page: a read-only table of the data files, which the page fills
// (Module.addFile) before the tour starts, serving the few C library calls the program makes
// (open, read, seek, stat, directory listing, close), and an empty file the program creates. It stands in for Emscripten's whole file
// system, which the page does not need.
mergeInto(LibraryManager.library, {
  $OrvaFiles: {
    // Plain objects: the library's values are written out as literals when the page is built.
    files: {}, // absolute path -> Uint8Array
    open: {}, // descriptor -> { path, bytes, position } or { path, names, position }
    next: 3,
    ENOENT: 44,
    EBADF: 8,
    EROFS: 69,
    EEXIST: 20,
    ENOTTY: 59,
    EISDIR: 31,
    ENOTDIR: 54,
    EINVAL: 28,
    AT_FDCWD: -100,
    O_ACCMODE: 3,
    O_CREAT: 64,
    O_EXCL: 128,
    O_DIRECTORY: 65536,

    absolute: function (path, base) {
      const parts = [];
      for (const part of `${path.startsWith('/') ? '' : base}/${path}`.split('/')) {
        if (part === '..') parts.pop();
        else if (part && part !== '.') parts.push(part);
      }
      return `/${parts.join('/')}`;
    },
    parent: function (path) {
      return path.slice(0, path.lastIndexOf('/')) || '/';
    },
    isDirectory: function (path) {
      if (path === '/') return true;
      for (const name of Object.keys(OrvaFiles.files)) if (name.startsWith(`${path}/`)) return true;
      return false;
    },
    // The names directly in a directory.
    list: function (path) {
      const names = new Set();
      const prefix = path === '/' ? '/' : `${path}/`;
      for (const name of Object.keys(OrvaFiles.files)) {
        if (name.startsWith(prefix)) names.add(name.slice(prefix.length).split('/')[0]);
      }
      return ['.', '..', ...names];
    },
    stat: function (path, buf) {
      const bytes = OrvaFiles.files[path];
      const directory = !bytes && OrvaFiles.isDirectory(path);
      if (!bytes && !directory) return -OrvaFiles.ENOENT;
      HEAPU8.fill(0, buf, buf + 88);
      HEAP32[(buf + 12) >> 2] = directory ? 0o40555 : 0o100444; // st_mode
      HEAP32[(buf + 16) >> 2] = 1; // st_nlink
      HEAP32[(buf + 40) >> 2] = bytes ? bytes.length : 4096; // st_size, low word
      HEAP32[(buf + 48) >> 2] = 4096; // st_blksize
      HEAP32[(buf + 8) >> 2] = HEAP32[(buf + 80) >> 2] =
        1 + Object.keys(OrvaFiles.files).indexOf(path);
      return 0;
    },
  },
  $OrvaFiles__postset: 'Module["addFile"] = (path, bytes) => { OrvaFiles.files[path] = bytes; };',

  __syscall_open__deps: ['$OrvaFiles'],
  __syscall_open: function (path, flags, varargs) {
    const name = OrvaFiles.absolute(UTF8ToString(path), '');
    const bytes = OrvaFiles.files[name];
    if (bytes) {
      if (flags & OrvaFiles.O_CREAT && flags & OrvaFiles.O_EXCL) return -OrvaFiles.EEXIST;
      if ((flags & OrvaFiles.O_ACCMODE) !== 0 || flags & OrvaFiles.O_CREAT) return -OrvaFiles.EROFS;
      if (flags & OrvaFiles.O_DIRECTORY) return -OrvaFiles.ENOTDIR;
      OrvaFiles.open[OrvaFiles.next] = { path: name, bytes, position: 0 };
    } else if (OrvaFiles.isDirectory(name)) {
      if ((flags & OrvaFiles.O_ACCMODE) !== 0) return -OrvaFiles.EISDIR;
      OrvaFiles.open[OrvaFiles.next] = { path: name, names: OrvaFiles.list(name), position: 0 };
    } else if (flags & OrvaFiles.O_CREAT && OrvaFiles.isDirectory(OrvaFiles.parent(name))) {
      // A file the program creates (the empty log book, as natively): empty, in memory only.
      OrvaFiles.files[name] = new Uint8Array(0);
      OrvaFiles.open[OrvaFiles.next] = { path: name, bytes: OrvaFiles.files[name], position: 0 };
    } else {
      return flags & OrvaFiles.O_CREAT ? -OrvaFiles.EROFS : -OrvaFiles.ENOENT;
    }
    return OrvaFiles.next++;
  },

  fd_close__deps: ['$OrvaFiles'],
  fd_close: function (fd) {
    if (!OrvaFiles.open[fd]) return OrvaFiles.EBADF;
    delete OrvaFiles.open[fd];
    return 0;
  },

  fd_read__deps: ['$OrvaFiles'],
  fd_read: function (fd, iov, iovcnt, pnum) {
    const file = OrvaFiles.open[fd];
    if (!file) return OrvaFiles.EBADF;
    if (!file.bytes) return OrvaFiles.EISDIR;
    let total = 0;
    for (let i = 0; i < iovcnt; ++i) {
      const base = HEAP32[(iov + 8 * i) >> 2],
        length = HEAP32[(iov + 8 * i + 4) >> 2];
      const part = file.bytes.subarray(file.position, file.position + length);
      HEAPU8.set(part, base);
      file.position += part.length;
      total += part.length;
      if (part.length < length) break;
    }
    HEAP32[pnum >> 2] = total;
    return 0;
  },

  fd_seek__deps: ['$OrvaFiles'],
  fd_seek: function (fd, offset_low, offset_high, whence, newOffset) {
    const file = OrvaFiles.open[fd];
    if (!file) return OrvaFiles.EBADF;
    const offset = offset_high * 0x100000000 + (offset_low >>> 0);
    const size = file.bytes ? file.bytes.length : file.names.length * 280;
    const position = [0, file.position, size][whence] + offset;
    if (!(position >= 0) || whence < 0 || whence > 2) return OrvaFiles.EINVAL;
    file.position = position;
    HEAP32[newOffset >> 2] = position;
    HEAP32[(newOffset + 4) >> 2] = 0;
    return 0;
  },

  // Only the console's messages: the program writes nowhere else.
  fd_write: function (fd, iov, iovcnt, pnum) {
    let text = '';
    let total = 0;
    for (let i = 0; i < iovcnt; ++i) {
      const base = HEAP32[(iov + 8 * i) >> 2],
        length = HEAP32[(iov + 8 * i + 4) >> 2];
      text += UTF8ArrayToString(HEAPU8.subarray(base, base + length), 0);
      total += length;
    }
    if (text) (fd === 2 ? console.error : console.log)(text.replace(/\n$/, ''));
    HEAP32[pnum >> 2] = total;
    return 0;
  },

  __syscall_stat64__deps: ['$OrvaFiles'],
  __syscall_stat64: function (path, buf) {
    return OrvaFiles.stat(OrvaFiles.absolute(UTF8ToString(path), ''), buf);
  },
  __syscall_lstat64__deps: ['$OrvaFiles'],
  __syscall_lstat64: function (path, buf) {
    return OrvaFiles.stat(OrvaFiles.absolute(UTF8ToString(path), ''), buf);
  },
  __syscall_fstat64__deps: ['$OrvaFiles'],
  __syscall_fstat64: function (fd, buf) {
    const file = OrvaFiles.open[fd];
    return file ? OrvaFiles.stat(file.path, buf) : -OrvaFiles.EBADF;
  },
  __syscall_fstatat64__deps: ['$OrvaFiles'],
  __syscall_fstatat64: function (dirfd, path, buf, flags) {
    let base = '';
    if (dirfd !== OrvaFiles.AT_FDCWD) {
      const directory = OrvaFiles.open[dirfd];
      if (!directory) return -OrvaFiles.EBADF;
      base = directory.path;
    }
    return OrvaFiles.stat(OrvaFiles.absolute(UTF8ToString(path), base), buf);
  },

  __syscall_getdents64__deps: ['$OrvaFiles'],
  __syscall_getdents64: function (fd, dirp, count) {
    const directory = OrvaFiles.open[fd];
    if (!directory) return -OrvaFiles.EBADF;
    if (!directory.names) return -OrvaFiles.ENOTDIR;
    const size = 280; // struct dirent
    let written = 0;
    let index = Math.floor(directory.position / size);
    while (index < directory.names.length && written + size <= count) {
      const entry = dirp + written;
      const name = directory.names[index];
      HEAPU8.fill(0, entry, entry + size);
      HEAP32[entry >> 2] = index + 1; // d_ino
      HEAP32[(entry + 8) >> 2] = (index + 1) * size; // d_off
      HEAP16[(entry + 16) >> 1] = size; // d_reclen
      const path = OrvaFiles.absolute(name, directory.path);
      HEAP8[entry + 18] = name === '.' || name === '..' || OrvaFiles.isDirectory(path) ? 4 : 8; // d_type
      stringToUTF8(name, entry + 19, 256);
      written += size;
      index += 1;
    }
    directory.position = index * size;
    return written;
  },

  __syscall_fcntl64: function (fd, cmd, varargs) {
    return 0;
  },
  __syscall_ioctl__deps: ['$OrvaFiles'],
  __syscall_ioctl: function (fd, op, varargs) {
    return -OrvaFiles.ENOTTY;
  },
  __syscall_mkdir__deps: ['$OrvaFiles'],
  __syscall_mkdir: function (path, mode) {
    return OrvaFiles.isDirectory(OrvaFiles.absolute(UTF8ToString(path), ''))
      ? -OrvaFiles.EEXIST
      : -OrvaFiles.EROFS;
  },
});
