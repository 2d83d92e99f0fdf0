// What the browser keeps for the page besides its address. The tab's own
// storage has, at once, what the address takes a moment to catch up with:
// the text not yet sent and the sheet's texts, for the lines read so far.
// The browser's storage has the last session of this build of the page (its
// address), so that opening the plain file again can offer to go on with
// it. Only text: the page hands in its storage objects and its state.
'use strict';

const Kept = (() => {
  const TAB_KEY = 'autocorreccion-sin-enviar';
  const LAST_KEY = 'autocorreccion-ultima-sesion-';

  // A storage that is missing or refuses (private modes, full) keeps nothing.
  function read(storage, key) {
    try {
      return JSON.parse(storage.getItem(key) || 'null');
    } catch (error) {
      return null;
    }
  }
  function write(storage, key, value) {
    try {
      storage.setItem(key, JSON.stringify(value));
    } catch (error) {
      // Without storage the address still keeps it, a moment later.
    }
  }

  // The tab's record: `path` of the page, `lines` (Address.linesMark of the
  // lines the address has), what the address has after them (`rest`) and of
  // the sheet (`sheetInAddress`), and what the page has that the address may
  // not: the lines read since (`unwritten`, as the fragment would have them),
  // the text not yet sent (`text`) and the sheet's value (`sheet`, as
  // Address.sheetValue writes it).
  const keepInTab = (storage, record) => write(storage, TAB_KEY, record);

  // What the tab kept for this page and these lines, when the address then
  // had what it has now (it lags by a moment, never the other way); null
  // for anything else.
  function keptInTab(storage, { path, lines, rest, sheetInAddress }) {
    const kept = read(storage, TAB_KEY);
    if (!kept || kept.path !== path || kept.lines !== lines) return null;
    return { unwritten: kept.unwritten ?? '', text: kept.rest === rest ? kept.text : null,
      sheet: kept.sheetInAddress === sheetInAddress ? kept.sheet : null };
  }

  // The last session of the build `edition`: its address's query and
  // fragment ("?corregir#12%0A10%0A"), how many lines it had read and when
  // it was kept (ms since 1970); one without a fragment has nothing to go
  // on with.
  const keepLast = (storage, edition, session) => write(storage, LAST_KEY + edition, session);
  function lastSession(storage, edition) {
    const kept = read(storage, LAST_KEY + edition);
    return kept && typeof kept.address === 'string' && kept.address.includes('#') ? kept : null;
  }
  function forgetLast(storage, edition) {
    try {
      storage.removeItem(LAST_KEY + edition);
    } catch (error) {
      // Nothing kept.
    }
  }

  return { keepInTab, keptInTab, keepLast, lastSession, forgetLast };
})();
