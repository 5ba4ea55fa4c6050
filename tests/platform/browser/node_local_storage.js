// Local storage for the browser store's tests under node, which has none: the part of the
// Storage interface the store uses, with a switch that makes writes fail as a full storage does
// and one that makes them return without keeping the value (a write that does not read back).
// `refuseAfterWrites` lets that many more writes through before refusing; `killAfterChanges`
// lets that many more writes and removals through and loses every later one, as when the page
// is killed there (null turns either off).
if (typeof globalThis.localStorage === 'undefined') {
  const items = new Map();
  globalThis.localStorage = {
    refuseWrites: false,
    dropWrites: false,
    refuseAfterWrites: null,
    killAfterChanges: null,
    killed() {
      if (this.killAfterChanges === null) return false;
      if (this.killAfterChanges === 0) return true;
      --this.killAfterChanges;
      return false;
    },
    get length() { return items.size; },
    key(i) { return i < items.size ? Array.from(items.keys())[i] : null; },
    getItem(k) { return items.has(String(k)) ? items.get(String(k)) : null; },
    setItem(k, v) {
      const full = this.refuseAfterWrites !== null && this.refuseAfterWrites-- <= 0;
      if (this.refuseWrites || full) throw new Error('QuotaExceededError');
      if (this.killed()) return;
      if (!this.dropWrites) items.set(String(k), String(v));
    },
    removeItem(k) {
      if (!this.killed()) items.delete(String(k));
    },
    clear() { items.clear(); },
  };
}
