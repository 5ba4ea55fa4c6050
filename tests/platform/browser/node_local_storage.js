// Local storage for the browser store's tests under node, which has none: the part of the
// Storage interface the store uses, with a switch that makes writes fail as a full storage does
// and one that makes them return without keeping the value (a write that does not read back).
if (typeof globalThis.localStorage === 'undefined') {
  const items = new Map();
  globalThis.localStorage = {
    refuseWrites: false,
    dropWrites: false,
    get length() { return items.size; },
    key(i) { return i < items.size ? Array.from(items.keys())[i] : null; },
    getItem(k) { return items.has(String(k)) ? items.get(String(k)) : null; },
    setItem(k, v) {
      if (this.refuseWrites) throw new Error('QuotaExceededError');
      if (!this.dropWrites) items.set(String(k), String(v));
    },
    removeItem(k) { items.delete(String(k)); },
    clear() { items.clear(); },
  };
}
