-- Neovim's built-in LSP client attached to `qvfm lsp` over the fixture
-- workspace (tools/tests/fixtures/lsp, configured by its .qvfm.json): the
-- diagnostics, the hover, the completion, the references, the quick fix
-- and the rename the editor gets must be what `qvfm lint`, `qvfm refs` and `qvfm explain` say.
-- Run as: QVFM=… QVFM_LSP_WORKSPACE=… nvim --headless --clean -c 'luafile THIS'
local qvfm = os.getenv('QVFM')
local root = os.getenv('QVFM_LSP_WORKSPACE')
local failures = {}

local function check(ok, what)
  if not ok then table.insert(failures, what) end
end

local function finish()
  for _, what in ipairs(failures) do io.stderr:write('FAIL: ' .. what .. '\n') end
  if #failures > 0 then vim.cmd('cquit 1') end
  io.stdout:write('qvfm lsp under Neovim: all checks passed\n')
  vim.cmd('qall!')
end

local published = {}
local client = vim.lsp.start_client({
  name = 'qvfm',
  cmd = { qvfm, 'lsp' },
  root_dir = root,
  handlers = {
    ['textDocument/publishDiagnostics'] = function(_, result)
      published[result.uri] = result.diagnostics
    end,
  },
})
check(client ~= nil, 'the client starts')

local function open(name)
  vim.cmd('edit ' .. root .. '/' .. name)
  local buffer = vim.api.nvim_get_current_buf()
  vim.lsp.buf_attach_client(buffer, client)
  local uri = vim.uri_from_bufnr(buffer)
  local arrived = vim.wait(10000, function() return published[uri] ~= nil end, 20)
  check(arrived, 'diagnostics arrive for ' .. name)
  return buffer, uri
end

-- The findings of a command's --json output, as "LINE:COLUMN rule" keys.
local function findings(arguments, file)
  local command = { qvfm }
  vim.list_extend(command, arguments)
  local out = vim.fn.json_decode(vim.fn.system(command))
  local keys = {}
  for _, finding in ipairs(out.findings) do
    if vim.endswith(finding.file, file) and finding.rule ~= 'unused-feature' then
      table.insert(keys, finding.line .. ':' .. finding.column .. ' ' .. finding.rule)
    end
  end
  table.sort(keys)
  return keys
end

local function diagnostic_keys(uri)
  local keys = {}
  for _, d in ipairs(published[uri] or {}) do
    table.insert(keys, (d.range.start.line + 1) .. ':' ..
      (d.range.start.character + 1) .. ' ' .. tostring(d.code))
  end
  table.sort(keys)
  return keys
end

local function request(buffer, method, params)
  params.textDocument = { uri = vim.uri_from_bufnr(buffer) }
  local responses = vim.lsp.buf_request_sync(buffer, method, params, 10000)
  local response = responses and responses[client]
  check(response ~= nil and response.err == nil, method .. ' is answered')
  return response and response.result
end

local xml_buffer, xml_uri = open('features.xml')
local lint = findings({ 'lint', '--json', '--platform', 'linux', root .. '/features.xml' },
  'features.xml')
check(#lint > 0, 'the fixture has lint findings')
check(vim.deep_equal(diagnostic_keys(xml_uri), lint),
  'document diagnostics ' .. vim.inspect(diagnostic_keys(xml_uri)) ..
  ' are the lint findings ' .. vim.inspect(lint))

local cc_buffer, cc_uri = open('main.cc')
local refs = findings({ 'refs', '--json', '--runtime', root .. '/features.xml',
  root .. '/main.cc' }, 'main.cc')
check(vim.deep_equal(diagnostic_keys(cc_uri), refs),
  'code diagnostics ' .. vim.inspect(diagnostic_keys(cc_uri)) ..
  ' are the refs findings ' .. vim.inspect(refs))

-- Hover on "Relief" (line 4): every line of `qvfm explain` after its header.
local hover = request(cc_buffer, 'textDocument/hover',
  { position = { line = 3, character = 46 } })
local text = hover and hover.contents.value or ''
local explain = vim.fn.systemlist({ qvfm, 'explain', '--platform', 'linux',
  '--runtime', root .. '/features.xml', 'Relief' })
check(#explain > 2, 'explain prints steps')
for i = 2, #explain do
  check(text:find(explain[i], 1, true) ~= nil,
    'the hover holds the explain line "' .. explain[i] .. '"')
end

-- Completion inside "Col" (line 5): the runtime document's names.
local items = request(cc_buffer, 'textDocument/completion',
  { position = { line = 4, character = 47 } }) or {}
local labels = {}
for _, item in ipairs(items.items or items) do labels[item.label] = true end
check(labels.Collate and labels.Relief, 'completion offers the document\'s names')

-- The quick fix for "Colate" (line 3).
local actions = request(cc_buffer, 'textDocument/codeAction', {
  range = { start = { line = 2, character = 46 }, ['end'] = { line = 2, character = 46 } },
  context = { diagnostics = {} },
}) or {}
local edit = actions[1] and actions[1].edit.changes[cc_uri][1]
check(edit ~= nil and edit.newText == '"Collate"', 'the quick fix writes "Collate"')

-- The uses of "Relief" in the code, from its line in the document.
local uses = request(xml_buffer, 'textDocument/references', {
  position = { line = 3, character = 20 }, context = { includeDeclaration = false },
}) or {}
check(#uses == 1 and uses[1].uri == cc_uri and uses[1].range.start.line == 3,
  'references lead to the one use of "Relief" ' .. vim.inspect(uses))

-- Fixing the document in the editor clears its diagnostic.
vim.api.nvim_set_current_buf(xml_buffer)
vim.cmd('%s/relase/release/')
published[xml_uri] = nil
local cleared = vim.wait(10000, function()
  return published[xml_uri] ~= nil and #published[xml_uri] == 0
end, 20)
check(cleared, 'an edit republishes the document\'s diagnostics')

-- Renaming "Relief" from its line in the document edits the document and
-- the code; the edit is applied to the buffers only (nothing is written).
local target = request(xml_buffer, 'textDocument/prepareRename',
  { position = { line = 3, character = 20 } })
check(target ~= nil and target.placeholder == 'Relief',
  'prepareRename offers "Relief" ' .. vim.inspect(target))
local rename = request(xml_buffer, 'textDocument/rename',
  { position = { line = 3, character = 20 }, newName = 'Emboss' })
check(rename ~= nil and rename.changes ~= nil and rename.changes[xml_uri] ~= nil
  and rename.changes[cc_uri] ~= nil, 'the rename edits both files ' .. vim.inspect(rename))
if rename then vim.lsp.util.apply_workspace_edit(rename, 'utf-16') end
local function line_of(buffer, line)
  return vim.api.nvim_buf_get_lines(buffer, line, line + 1, false)[1] or ''
end
check(line_of(xml_buffer, 3):find('name="Emboss"', 1, true) ~= nil,
  'the document now names "Emboss": ' .. line_of(xml_buffer, 3))
check(line_of(cc_buffer, 3):find('IsFeatureEnabled("Emboss")', 1, true) ~= nil,
  'the code now asks for "Emboss": ' .. line_of(cc_buffer, 3))
local refused = vim.lsp.buf_request_sync(xml_buffer, 'textDocument/rename', {
  textDocument = { uri = xml_uri }, position = { line = 2, character = 20 },
  newName = 'Emboss' }, 10000)
local answer = refused and refused[client]
-- Neovim 0.7 names the error "error", later releases "err".
local err = answer and (answer.err or answer.error)
check(err ~= nil and tostring(err.message):find('exists already', 1, true) ~= nil,
  'a rename to a name that exists is refused ' .. vim.inspect(answer))

vim.lsp.stop_client(client)
finish()
