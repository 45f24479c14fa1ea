// "PRINT file": the text in the browser's print dialog.

export function printText(text) {
  // Announced first, for whatever else wants the text (the tests listen).
  dispatchEvent(new CustomEvent('orvademo-print', { detail: text }));
  const frame = document.createElement('iframe');
  frame.style.cssText = 'position:absolute;width:0;height:0;border:0';
  document.body.appendChild(frame);
  const doc = frame.contentDocument;
  const pre = doc.createElement('pre');
  pre.style.font = '11pt monospace';
  pre.textContent = text;
  doc.body.appendChild(pre);
  frame.contentWindow.focus();
  frame.contentWindow.print();
  // Keys go to the page again, not to the printed frame.
  window.focus();
  setTimeout(() => {
    frame.remove();
    window.focus();
  }, 1000);
}
