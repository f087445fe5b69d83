// Reads one statement on standard input and parses it as T-SQL; exits 1 with the
// parser's message when it does not parse.
const { Parser } = require('node-sql-parser');

let sql = '';
process.stdin.setEncoding('utf8');
process.stdin.on('data', (chunk) => { sql += chunk; });
process.stdin.on('end', () => {
  try {
    new Parser().astify(sql, { database: 'TransactSQL' });
  } catch (e) {
    process.stderr.write(String(e.message || e) + '\n');
    process.exit(1);
  }
});
