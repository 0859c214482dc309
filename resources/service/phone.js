// The phone page of the household's mobile entry service. Plain script without libraries, for the
// WebKit and Blink browsers of phones. Every text from the service or the user is put on the
// page as text (textContent), never as markup.
(function () {
  'use strict';

  var PHONE_STORE = 'kelvor.phone';
  var form = document.getElementById('entryForm');
  var phoneBox = document.getElementById('phone');
  var amountBox = document.getElementById('amount');
  var noteBox = document.getElementById('note');
  var dateBox = document.getElementById('date');
  var saveButton = document.getElementById('save');
  var statusLine = document.getElementById('status');
  var quickNotes = document.getElementById('quickNotes');
  var entryList = document.getElementById('entries');
  var waitingHint = document.getElementById('waitingHint');
  var notesByKind = { '支出': [], '收入': [] };

  // The household key from the address the QR code holds; without it the service's cookie serves.
  function householdKey() {
    var pairs = location.search.replace(/^\?/, '').split('&');
    for (var i = 0; i < pairs.length; i++) {
      var pair = pairs[i].split('=');
      if (pair[0] === 'k' && pair.length > 1) {
        return decodeURIComponent(pair[1]);
      }
    }
    return '';
  }
  var key = householdKey();

  function query(fields) {
    var parts = [];
    if (key) {
      parts.push('k=' + encodeURIComponent(key));
    }
    for (var name in fields) {
      if (Object.prototype.hasOwnProperty.call(fields, name)) {
        parts.push(encodeURIComponent(name) + '=' + encodeURIComponent(fields[name]));
      }
    }
    return parts.join('&');
  }

  // One request; done(status, text) with status 0 when the service could not be reached.
  function ask(method, path, fields, body, done) {
    var request = new XMLHttpRequest();
    var address = path + '?' + query(fields);
    request.open(method, address, true);
    request.timeout = 15000;
    request.onload = function () { done(request.status, request.responseText); };
    request.onerror = request.ontimeout = function () { done(0, ''); };
    if (body !== null) {
      request.setRequestHeader('Content-Type', 'application/x-www-form-urlencoded; charset=UTF-8');
    }
    request.send(body);
  }

  function formBody(fields) {
    var parts = [];
    for (var name in fields) {
      if (Object.prototype.hasOwnProperty.call(fields, name)) {
        parts.push(encodeURIComponent(name) + '=' + encodeURIComponent(fields[name]));
      }
    }
    return parts.join('&');
  }

  function say(text, ok) {
    statusLine.textContent = text;
    statusLine.className = ok ? 'ok' : 'error';
  }

  function failureText(status, text) {
    if (status === 0) {
      return '连不上记账服务：请确认手机连着家里的无线网络，电脑上的“手机扫码记账”开着';
    }
    return text || ('记账服务出错（' + status + '）');
  }

  function two(n) { return (n < 10 ? '0' : '') + n; }

  function nowText() {
    var d = new Date();
    return d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate()) + 'T' + two(d.getHours()) + ':' +
      two(d.getMinutes());
  }

  // Browsers without a date and time picker show a plain box; it gets a blank instead of the "T".
  function setNow() {
    dateBox.value = dateBox.type === 'datetime-local' ? nowText() : nowText().replace('T', ' ');
  }

  // "2024-05-06T08:30" from the picker, or the same typed with a blank where no picker exists.
  function dateField() {
    return dateBox.value.replace('T', ' ').substring(0, 16);
  }

  function currentKind() {
    return document.getElementById('kindIncome').checked ? '收入' : '支出';
  }

  function phoneText() {
    return phoneBox.value.replace(/\s+/g, '');
  }

  function rememberPhone(phone) {
    try { localStorage.setItem(PHONE_STORE, phone); } catch (e) { /* private browsing: not kept */ }
  }

  function storedPhone() {
    try { return localStorage.getItem(PHONE_STORE) || ''; } catch (e) { return ''; }
  }

  function showQuickNotes() {
    while (quickNotes.firstChild) {
      quickNotes.removeChild(quickNotes.firstChild);
    }
    var notes = notesByKind[currentKind()] || [];
    notes.forEach(function (note) {
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = note;
      button.addEventListener('click', function () {
        noteBox.value = note;
      });
      quickNotes.appendChild(button);
    });
  }

  function entryItem(entry, phone) {
    var item = document.createElement('li');
    var what = document.createElement('div');
    what.className = 'what';
    var line = document.createElement('div');
    line.className = 'line1';
    var amount = document.createElement('span');
    amount.className = 'amount' + (entry.kind === '收入' ? ' income' : '');
    amount.textContent = entry.kind + ' ' + entry.amount + '元';
    var note = document.createElement('span');
    note.className = 'note';
    note.textContent = entry.note;
    line.appendChild(amount);
    line.appendChild(note);
    var date = document.createElement('div');
    date.className = 'date';
    date.textContent = entry.date;
    what.appendChild(line);
    what.appendChild(date);
    var remove = document.createElement('button');
    remove.type = 'button';
    remove.textContent = '删除';
    remove.setAttribute('aria-label', '删除 ' + entry.date + ' ' + entry.kind + ' ' + entry.amount + '元');
    remove.addEventListener('click', function () {
      if (!window.confirm('删除这条记录吗？\n' + entry.date + ' ' + entry.kind + ' ' + entry.amount + '元 ' + entry.note)) {
        return;
      }
      ask('GET', '/pdel.asp', { id: entry.id, myphone: phone }, null, function (status, text) {
        if (status === 200) {
          say('已删除', true);
        } else {
          say(failureText(status, text), false);
        }
        loadList();
      });
    });
    item.appendChild(what);
    item.appendChild(remove);
    return item;
  }

  function showEntries(entries, phone) {
    while (entryList.firstChild) {
      entryList.removeChild(entryList.firstChild);
    }
    entries.forEach(function (entry) { entryList.appendChild(entryItem(entry, phone)); });
    if (!/^[0-9]{11}$/.test(phone)) {
      waitingHint.textContent = '填好手机号后，这里列出这部手机记下、电脑上还没导入的记录。';
    } else if (entries.length === 0) {
      waitingHint.textContent = '没有等待导入的记录。';
    } else {
      waitingHint.textContent = '共' + entries.length + '条，在电脑上“手机记账”里点“立即下载”导入。';
    }
  }

  function loadList() {
    var phone = phoneText();
    var fields = /^[0-9]{11}$/.test(phone) ? { myphone: phone } : {};
    ask('GET', '/plist.json', fields, null, function (status, text) {
      if (status !== 200) {
        say(failureText(status, text), false);
        return;
      }
      var answer;
      try { answer = JSON.parse(text); } catch (e) { return; }
      notesByKind = answer.notes || notesByKind;
      showQuickNotes();
      showEntries(answer.entries || [], phone);
    });
  }

  form.addEventListener('submit', function (event) {
    event.preventDefault();
    var phone = phoneText();
    phoneBox.value = phone;
    if (!/^[0-9]{11}$/.test(phone)) {
      say('手机号必须是11位数字', false);
      phoneBox.focus();
      return;
    }
    var fields = { myphone: phone, kind: currentKind(), amount: amountBox.value.replace(/\s+/g, ''),
      note: noteBox.value, date: dateField() };
    saveButton.disabled = true;
    say('正在保存…', true);
    ask('POST', '/padd.asp', {}, formBody(fields), function (status, text) {
      saveButton.disabled = false;
      if (status !== 200) {
        say(failureText(status, text), false);
        return;
      }
      rememberPhone(phone);
      say('已保存', true);
      amountBox.value = '';
      noteBox.value = '';
      setNow();
      loadList();
    });
  });

  document.getElementById('kindExpense').addEventListener('change', showQuickNotes);
  document.getElementById('kindIncome').addEventListener('change', showQuickNotes);
  phoneBox.addEventListener('change', loadList);

  phoneBox.value = storedPhone();
  setNow();
  loadList();
})();
