var name = 'disc';
document.title = `Welcome to the ${name}`;
