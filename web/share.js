// Saved runs as links (docs/web.md, "Share a run"): the page's address with
// the run's input script deflated (CompressionStream 'deflate-raw') and
// written in base64url after "#run=". The fragment comes from outside: it is
// read with a cap on its length and one on what it unpacks to, must be UTF-8
// text, and is handed to nothing but the game's input-script reader, whose
// own errors the player sees.
'use strict';
window.hordeShare = (() => {
  const maxLink = 32000;             // characters of a whole link; a longer run is a file
  const maxFragment = 32000;         // characters after "#run=" read back
  const maxScript = 4 * 1024 * 1024; // bytes a fragment may unpack to
  const prefix = '#run=';

  class RefusedLink extends Error {}

  const toBase64url = bytes => {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  };
  const fromBase64url = text => {
    if (!/^[A-Za-z0-9_-]+$/.test(text) || text.length % 4 === 1)
      throw new RefusedLink('the link\'s run is not base64url (letters, digits, "-" and "_")');
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  };
  const deflate = async text => {
    const stream = new Blob([text]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  };
  // Unpacks at most `limit` bytes; more is refused as it streams in, not after.
  const inflate = async (bytes, limit) => {
    const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
    const parts = [];
    let size = 0;
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        size += value.length;
        if (size > limit) {
          reader.cancel().catch(() => {});
          throw new RefusedLink(`the link's run unpacks to more than ${limit} bytes`);
        }
        parts.push(value);
      }
    } catch (e) {
      if (e instanceof RefusedLink) throw e;
      throw new RefusedLink('the link\'s run does not unpack (it is not deflate-raw data)');
    }
    const out = new Uint8Array(size);
    let at = 0;
    for (const p of parts) { out.set(p, at); at += p.length; }
    return out;
  };

  return {
    maxLink, maxFragment, maxScript, RefusedLink,
    // Whether the address carries a run.
    has: hash => hash.startsWith(prefix),
    // The link to `base` (the page's address) replaying the run `text`; null
    // when it would be longer than maxLink, or the browser cannot pack it
    // (offer the file instead).
    link: async (text, base) => {
      if (typeof CompressionStream === 'undefined') return null;  // an older browser: the file
      const url = base + prefix + toBase64url(await deflate(text));
      return url.length <= maxLink ? url : null;
    },
    // The script a fragment ("#run=...") carries, as text; throws RefusedLink
    // saying what is wrong with it.
    read: async hash => {
      const data = hash.slice(prefix.length);
      if (data.length > maxFragment)
        throw new RefusedLink(`the link's run is ${data.length} characters long; at most ${maxFragment} are read`);
      if (typeof DecompressionStream === 'undefined')
        throw new RefusedLink('this browser cannot unpack the link\'s run (it has no DecompressionStream)');
      const bytes = await inflate(fromBase64url(data), maxScript);
      try {
        return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
      } catch (e) {
        throw new RefusedLink('the link\'s run is not UTF-8 text');
      }
    },
  };
})();
